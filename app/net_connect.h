#pragma once
// Setting a match up with another machine, step by step between frames: the
// host listens and takes one guest, the guest knocks; the guest says which
// version and data it plays (Hello), the host answers with the same of its
// own and the match's set-up (Welcome), or refuses; the guest checks the
// host's in turn and says it is Ready. Both print the same words for a
// mismatch. Pings on the way measure the first round trip.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/net_packet.h"
#include "platform/net/net_transport.h"

namespace app {

enum class NetRole { Host, Guest };

// What two machines agreed on, handed to the match.
struct NetAgreement {
  NetRole role = NetRole::Host;
  std::unique_ptr<engine::net::Transport> transport;
  engine::net::Welcome setup;
  double roundTrip = 0.0;  // the longest ping, seconds
  std::string peer;        // "a.b.c.d:port"
  long badPackets = 0;
};

class NetConnect {
 public:
  enum class State { Waiting, Talking, Ready, Failed };

  // Listens at `listen` ("[ADDRESS:]PORT"); `setup` is the match offered.
  static std::unique_ptr<NetConnect> Host(const std::string& listen, engine::net::Welcome setup, std::string* error);
  // Knocks at "HOST:PORT".
  static std::unique_ptr<NetConnect> Join(const std::string& address, engine::net::Hello ours, std::string* error);

  // Takes what came; `now` in seconds on a steady clock. Waits up to
  // `waitMs` for the network when nothing is there.
  State Poll(double now, int waitMs = 0);
  State state() const { return state_; }
  // What is going on, or why it failed, in a person's words.
  const std::string& words() const { return words_; }
  // The port listened on (a host), or knocked at.
  std::uint16_t port() const { return transport_ ? transport_->port() : 0; }
  NetRole role() const { return role_; }
  // Once Ready: the connection and the set-up, for the match.
  NetAgreement Take();

 private:
  NetConnect() = default;
  void Fail(const std::string& words);
  void Refuse(engine::net::RefuseReason reason, const std::string& words);
  void Handle(const engine::net::Packet& p, double now);
  void Ping(double now);

  NetRole role_ = NetRole::Host;
  std::unique_ptr<engine::net::Transport> transport_;
  State state_ = State::Waiting;
  std::string words_;
  engine::net::Hello ours_;
  engine::net::Welcome setup_;
  bool welcomed_ = false;    // the host sent / the guest had the Welcome
  double startedAt_ = -1.0;  // this step's start
  double base_ = -1.0;       // the pings' clock
  double lastPing_ = -1.0;
  double welcomeAt_ = -1.0;
  int pings_ = 0;
  int pongs_ = 0;
  double worstPing_ = 0.0;
  long bad_ = 0;
};

}  // namespace app
