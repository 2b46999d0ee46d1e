/*
 * Carries an online match from the player's request to an agreement the runner can take. Host and
 * Join drop the previous attempt, ask StartConnecting for a new one and pass it to Start;
 * BeginFrame then polls it once a frame. The screen reads phase and status, which are worked out
 * on each call from connect_ and, when there is no attempt, from said_. Once the attempt is Ready,
 * TakeAgreement hands over the result and empties the lobby.
 */
#include "app/online_lobby.h"

#include <chrono>
#include <cstdio>

#include "app/net_runner.h"
#include "match/game_settings.h"
#include "platform/net/net_transport.h"

namespace app {
namespace {
constexpr int kDefaultPort = 7777;
}  // namespace

// SetService returns the service registered until now, which is kept for the destructor to put
// back.
OnlineLobby::OnlineLobby(engine::Engine& engine, const Options& options)
    : engine_(engine), options_(options), previous_(engine::Online::SetService(engine, this)) {
  if (!options.join.empty()) lastAddress_ = options.join;
}

OnlineLobby::~OnlineLobby() {
  // If another service has been registered since, it stays; putting previous_ back then would
  // throw it out.
  if (engine::Online::service(engine_) == this) engine::Online::SetService(engine_, previous_);
}

double OnlineLobby::Now() const {
  // The steady clock never jumps when the system time is changed, so the times given to Poll do
  // not run backwards.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void OnlineLobby::Start(std::unique_ptr<NetConnect> connect) {
  said_.clear();
  connect_ = std::move(connect);
  // Polling here gives the new attempt its first step at once instead of at the next BeginFrame.
  if (connect_) connect_->Poll(Now());
}

std::string OnlineLobby::Words(std::string_view key, const std::vector<std::string>& places) const {
  return engine::FillPlaces(engine_.assets().strings().Get(key), places);
}

void OnlineLobby::Host() {
  Options o = options_;
  o.join.clear();
  // Without --host the text is a bare port, "7777" when no port is stored.
  if (o.host.empty()) o.host = std::to_string(engine_.settings().GetInt(football::settings::kOnlinePort, kDefaultPort));
  connect_.reset();
  std::unique_ptr<NetConnect> c = StartConnecting(engine_, o, true);
  if (!c) {
    // connect_ is already empty here, so this text alone makes phase() report Failed.
    said_ = Words("online.cannot_host", {o.host});
    return;
  }
  std::string at;
  // Two local addresses A and B on port 7777 give "A:7777, B:7777". The port is read from c, so
  // this must come before c is moved into Start.
  for (const std::string& a : engine::net::LocalAddresses())
    at += (at.empty() ? "" : ", ") + a + ":" + std::to_string(c->port());
  hostedAt_ = at;
  Start(std::move(c));
}

void OnlineLobby::Join(const std::string& address) {
  // Kept before the address is checked, so a mistyped one can still be offered for correction.
  lastAddress_ = address;
  Options o = options_;
  o.host.clear();
  o.join = address;
  connect_.reset();
  std::string host, problem;
  std::uint16_t port = 0;
  // The parsed host and port are not used further; the call is here to tell a malformed address
  // apart from a failed connection.
  if (!engine::net::ParseAddress(address, host, port, problem)) {
    said_ = Words("online.bad_address");
    return;
  }
  std::unique_ptr<NetConnect> c = StartConnecting(engine_, o, true);
  if (!c) {
    said_ = Words("online.cannot_join", {address});
    return;
  }
  Start(std::move(c));
}

void OnlineLobby::Cancel() {
  connect_.reset();
  said_.clear();
}

engine::OnlineService::Phase OnlineLobby::phase() const {
  // With no attempt, any text left in said_ counts as Failed, including one set through Say after
  // a match.
  if (!connect_) return said_.empty() ? Phase::Idle : Phase::Failed;
  switch (connect_->state()) {
    case NetConnect::State::Waiting: return connect_->role() == NetRole::Host ? Phase::Waiting : Phase::Connecting;
    case NetConnect::State::Talking: return Phase::Connecting;
    case NetConnect::State::Ready: return Phase::Starting;
    case NetConnect::State::Failed: return Phase::Failed;
  }
  return Phase::Idle;
}

std::string OnlineLobby::status() const {
  if (!connect_) return said_.empty() ? Words("online.idle") : said_;
  switch (connect_->state()) {
    case NetConnect::State::Waiting:
      if (connect_->role() == NetRole::Host) return Words("online.waiting", {hostedAt_});
      return Words("online.connecting", {lastAddress_});
    case NetConnect::State::Talking: return Words("online.agreeing");
    case NetConnect::State::Ready: return Words("online.begins");
    case NetConnect::State::Failed: return Words("online.cannot_play", {connect_->words()});
  }
  return "";
}

void OnlineLobby::BeginFrame(engine::Engine& /*engine*/) {
  if (connect_) connect_->Poll(Now());
}

NetAgreement OnlineLobby::TakeAgreement() {
  // Call this while agreed() is true: connect_ is used without a null check, and the reset below
  // makes a second call invalid.
  NetAgreement a = connect_->Take();
  connect_.reset();
  return a;
}

}  // namespace app
