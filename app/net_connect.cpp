/*
 * Brings two machines from first contact to an agreed match. Host or Join makes the object, then
 * Poll is called repeatedly: it drains the transport, passes readable packets to Handle, checks
 * the time limits and sends pings. The state moves from Waiting through Talking to Ready, or to
 * Failed, and the last two are final for Poll. Once Ready, Take hands over the connection with
 * what was agreed.
 */
#include "app/net_connect.h"

#include <algorithm>
#include <cmath>

#include "game/online_setup.h"
#include "platform/core/log.h"

namespace app {
namespace {

using engine::net::PacketKind;

// A guest that does not get an answer gives up after this; the handshake
// itself must be done within the next.
constexpr double kKnockSeconds = 10.0;
constexpr double kTalkSeconds = 15.0;
// Pings every 30 ms, a dozen at most; the guest is ready after five answers
// or a second.
constexpr double kPingEvery = 0.030;
// At 30 ms apart, twelve pings take at least 330 ms to send, so some may be lost and five answers
// still come.
constexpr int kMaxPings = 12;
constexpr int kEnoughPongs = 5;
constexpr double kPingSeconds = 1.0;

}  // namespace

std::unique_ptr<NetConnect> NetConnect::Host(const std::string& listen, engine::net::Welcome setup,
                                             std::string* error) {
  std::string host, problem;
  std::uint16_t port = 0;
  if (!engine::net::ParseListenAddress(listen, host, port, problem)) {
    if (error) *error = problem;
    return nullptr;
  }
  std::unique_ptr<NetConnect> c(new NetConnect());
  c->role_ = NetRole::Host;
  c->transport_ = engine::net::Transport::Host(host, port, error);
  if (!c->transport_) return nullptr;
  // Copied before the next line moves `setup` away; the guest's Hello is compared with this.
  c->ours_ = setup.host;
  c->setup_ = std::move(setup);
  c->words_ = "waiting for a guest on port " + std::to_string(c->transport_->port());
  return c;
}

std::unique_ptr<NetConnect> NetConnect::Join(const std::string& address, engine::net::Hello ours, std::string* error) {
  std::string host, problem;
  std::uint16_t port = 0;
  if (!engine::net::ParseAddress(address, host, port, problem)) {
    if (error) *error = problem;
    return nullptr;
  }
  std::unique_ptr<NetConnect> c(new NetConnect());
  c->role_ = NetRole::Guest;
  c->transport_ = engine::net::Transport::Join(host, port, error);
  if (!c->transport_) return nullptr;
  c->ours_ = std::move(ours);
  c->words_ = "connecting to " + address;
  return c;
}

void NetConnect::Fail(const std::string& words) {
  // The first reason stays: a disconnection that follows a refusal cannot replace its words.
  if (state_ == State::Failed) return;
  state_ = State::Failed;
  words_ = words;
  if (transport_) transport_->Disconnect(200);
}

void NetConnect::Refuse(engine::net::RefuseReason reason, const std::string& words) {
  // Only the message sent is cut to kMaxMessage; the words kept here stay whole. The flush comes
  // before Fail, which disconnects.
  transport_->Send(0, engine::net::WriteRefuse({reason, words.substr(0, engine::net::kMaxMessage)}));
  transport_->Flush();
  Fail(words);
}

void NetConnect::Ping(double now) {
  if (pings_ >= kMaxPings || (lastPing_ >= 0.0 && now - lastPing_ < kPingEvery)) return;
  lastPing_ = now;
  ++pings_;
  // The stamp is whole milliseconds since base_, plus one: a ping 0.250 s after base_ carries 251.
  transport_->Send(1, engine::net::WritePing(static_cast<std::uint32_t>(std::lround((now - base_) * 1000.0)) + 1u));
}

// A case that accepts its packet returns; one that comes in the wrong role or at the wrong step
// breaks out of the switch and is counted in bad_.
void NetConnect::Handle(const engine::net::Packet& p, double now) {
  using engine::net::RefuseReason;
  switch (p.kind) {
    case PacketKind::Ping: transport_->Send(1, engine::net::WritePong(p.stamp)); return;
    case PacketKind::Pong: {
      // The stamp comes back unchanged, so only this machine's clock matters. Stamp 251 answered
      // at 0.290 s gives 0.290 - 0.250 = 0.040 s. Results outside 0 to 30 s are not counted.
      const double rtt = now - base_ - (p.stamp - 1u) / 1000.0;
      if (rtt >= 0.0 && rtt < 30.0) {
        ++pongs_;
        worstPing_ = std::max(worstPing_, rtt);
      }
      return;
    }
    case PacketKind::Refuse:
      Fail((role_ == NetRole::Guest ? "the host refused the match: " : "the guest refused the match: ") +
           p.refuse.message);
      return;
    case PacketKind::Leave: Fail(role_ == NetRole::Guest ? "the host left" : "the guest left"); return;
    case PacketKind::Hello:
      if (role_ != NetRole::Host || welcomed_) break;
      // The host's side is the first argument here and in the Welcome case, so both machines
      // compare in the same order.
      if (const std::string why = football::HandshakeMismatch(ours_, p.hello); !why.empty()) {
        const bool version = ours_.version != p.hello.version;
        Refuse(version ? RefuseReason::Version : RefuseReason::Data, why);
        return;
      }
      transport_->Send(0, engine::net::WriteWelcome(setup_));
      welcomed_ = true;
      return;
    case PacketKind::Welcome:
      if (role_ != NetRole::Guest || welcomed_) break;
      if (const std::string why = football::HandshakeMismatch(p.welcome.host, ours_); !why.empty()) {
        const bool version = ours_.version != p.welcome.host.version;
        Refuse(version ? RefuseReason::Version : RefuseReason::Data, why);
        return;
      }
      setup_ = p.welcome;
      welcomed_ = true;
      // Starts the one second after which the guest stops waiting for more answers to its pings.
      welcomeAt_ = now;
      return;
    case PacketKind::Ready:
      if (role_ != NetRole::Host || !welcomed_) break;
      state_ = State::Ready;
      words_ = "the match begins";
      return;
    // The guest may begin before its Ready has come: its inputs repeat until taken.
    case PacketKind::Inputs:
      // Dropped without counting as bad, since early inputs are expected here.
      if (role_ == NetRole::Host && welcomed_) return;
      break;
    default: break;
  }
  ++bad_;
}

NetConnect::State NetConnect::Poll(double now, int waitMs) {
  // The first call sets the zero of the pings' clock and starts the guest's knocking time, so time
  // spent before it does not count.
  if (base_ < 0.0) base_ = startedAt_ = now;
  if (state_ == State::Ready || state_ == State::Failed) return state_;
  // Only the first look at the network may wait; the rest take what is already there.
  for (int wait = waitMs;; wait = 0) {
    engine::net::Transport::Event e = transport_->Poll(wait);
    if (e.kind == engine::net::Transport::Event::Kind::None) break;
    if (e.kind == engine::net::Transport::Event::Kind::Connected) {
      state_ = State::Talking;
      // Restarted so that the 15 seconds for talking do not include the time spent waiting for a
      // connection.
      startedAt_ = now;
      words_ = role_ == NetRole::Host ? "a guest came from " + transport_->peerAddress() + "; agreeing on the match"
                                      : "connected to " + transport_->peerAddress() + "; agreeing on the match";
      if (role_ == NetRole::Guest) transport_->Send(0, engine::net::WriteHello(ours_));
      continue;
    }
    if (e.kind == engine::net::Transport::Event::Kind::Disconnected) {
      Fail(role_ == NetRole::Guest
               ? (state_ == State::Waiting ? "no game answered there" : "the host closed the connection")
               : "the guest left before the match began");
      return state_;
    }
    engine::net::Packet p;
    std::string problem;
    if (!engine::net::ReadPacket(e.bytes.data(), e.bytes.size(), p, problem)) {
      // bad_ also counts packets Handle turned down, so fewer than five of these lines may appear;
      // the limit keeps a stream of bad packets from filling the log.
      if (++bad_ <= 5) engine::log::Info("network: a packet dropped: " + problem);
      continue;
    }
    Handle(p, now);
    // Returns at once on Ready, so packets behind it stay in the transport for the match to read.
    if (state_ == State::Ready || state_ == State::Failed) return state_;
  }
  // Only a guest gives up here; a host waits for a connection without limit.
  if (state_ == State::Waiting && role_ == NetRole::Guest && now - startedAt_ > kKnockSeconds) {
    Fail("no game answered within " + std::to_string(static_cast<int>(kKnockSeconds)) + " seconds");
    return state_;
  }
  if (state_ == State::Talking) {
    if (now - startedAt_ > kTalkSeconds) {
      Fail("the other machine did not agree on a match within " + std::to_string(static_cast<int>(kTalkSeconds)) +
           " seconds");
      return state_;
    }
    Ping(now);
    // Five answers alone are not enough without the Welcome. If answers are lost, the second after
    // the Welcome ends the wait, and the round trip may then still be 0.
    if (role_ == NetRole::Guest && welcomed_ && (pongs_ >= kEnoughPongs || now - welcomeAt_ >= kPingSeconds)) {
      transport_->Send(0, engine::net::WriteReady());
      transport_->Flush();
      state_ = State::Ready;
      words_ = "the match begins";
    }
  }
  transport_->Flush();
  return state_;
}

NetAgreement NetConnect::Take() {
  NetAgreement a;
  a.role = role_;
  // Read before the transport is moved out; afterwards port() gives 0.
  a.peer = transport_ ? transport_->peerAddress() : "";
  a.transport = std::move(transport_);
  a.setup = setup_;
  a.roundTrip = worstPing_;
  a.badPackets = bad_;
  return a;
}

}  // namespace app
