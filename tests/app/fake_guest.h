#pragma once
// A guest played by the test itself, on loopback, to say to a real host what
// no honest game would: another version, packets that make no sense in the
// middle of a match, checkpoints that differ. Between those it plays its
// part of the lock-step properly (an idle player), so the host's match goes
// on.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/online_setup.h"
#include "platform/net/lockstep.h"
#include "platform/net/net_packet.h"
#include "platform/net/net_transport.h"

namespace football::test {

class FakeGuest {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FakeGuest(std::uint16_t port) : start_(Clock::now()) {
    std::string why;
    transport_ = engine::net::Transport::Join("127.0.0.1", port, &why);
  }

  // Connects and says hello; the host's answer (a Welcome or a Refuse), or
  // nullopt after `seconds`.
  std::optional<engine::net::Packet> Hello(const engine::net::Hello& hello, double seconds = 10.0) {
    if (!transport_ || !WaitConnected(seconds)) return std::nullopt;
    transport_->Send(0, engine::net::WriteHello(hello));
    transport_->Flush();
    return Next(seconds, [](const engine::net::Packet& p) {
      return p.kind == engine::net::PacketKind::Welcome || p.kind == engine::net::PacketKind::Refuse;
    });
  }

  // Joins as an honest guest of this game would: Hello, the host's Welcome,
  // Ready. The Welcome's frames, or -1 when it was not welcomed.
  long Join() {
    auto answer = Hello(OurHello(FOOTBALL_ASSET_DIR, FOOTBALL_VERSION));
    if (!answer || answer->kind != engine::net::PacketKind::Welcome) return -1;
    Ready();
    return answer->welcome.frames;
  }

  void Ready() {
    transport_->Send(0, engine::net::WriteReady());
    transport_->Flush();
  }

  // Plays `frames` frames as an idle player at 60 a second; `each(frame)`
  // may send what it likes before the frame's packet. Stops early when the
  // host's match parts from ours (a Desync comes) or it leaves.
  void Play(long frames, const std::function<void(long)>& each = nullptr) {
    auto next = Clock::now();
    while (lockstep_.simulated() < frames) {
      Receive(0);
      if (desync_ || hostLeft_) return;
      const long f = lockstep_.simulated() + 1;
      lockstep_.CommitUpTo(f, [](long) { return engine::net::FrameInputs{}; });
      if (lockstep_.Ready(f)) {
        if (each) each(f);
        lockstep_.Simulated(f);
        next += std::chrono::microseconds(16667);
      }
      SendInputs();
      std::this_thread::sleep_until(std::max(next, Clock::now() + std::chrono::milliseconds(1)));
      if (Seconds() > 120.0) return;
    }
  }

  void Send(int channel, const std::vector<std::uint8_t>& bytes) {
    transport_->Send(channel, bytes);
    transport_->Flush();
  }
  void SendInputs() { Send(1, engine::net::WriteInputs(lockstep_.Outgoing(Seconds()))); }
  engine::net::Lockstep& lockstep() { return lockstep_; }
  bool desync() const { return desync_; }
  const engine::net::Desync& desyncPacket() const { return desyncPacket_; }
  bool connected() const { return transport_ && transport_->connected(); }

 private:
  double Seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  bool WaitConnected(double seconds) {
    const double end = Seconds() + seconds;
    while (Seconds() < end)
      if (transport_->Poll(10).kind == engine::net::Transport::Event::Kind::Connected) return true;
    return false;
  }

  void Handle(const engine::net::Packet& p) {
    if (p.kind == engine::net::PacketKind::Inputs) lockstep_.Receive(p.inputs, Seconds(), nullptr);
    if (p.kind == engine::net::PacketKind::Ping) Send(1, engine::net::WritePong(p.stamp));
    if (p.kind == engine::net::PacketKind::Desync) {
      desync_ = true;
      desyncPacket_ = p.desync;
    }
    if (p.kind == engine::net::PacketKind::Leave) hostLeft_ = true;
  }

  void Receive(int waitMs) {
    for (auto e = transport_->Poll(waitMs); e.kind != engine::net::Transport::Event::Kind::None;
         e = transport_->Poll(0)) {
      if (e.kind == engine::net::Transport::Event::Kind::Disconnected) hostLeft_ = true;
      engine::net::Packet p;
      std::string why;
      if (e.kind == engine::net::Transport::Event::Kind::Received &&
          engine::net::ReadPacket(e.bytes.data(), e.bytes.size(), p, why))
        Handle(p);
    }
  }

  std::optional<engine::net::Packet> Next(double seconds, const std::function<bool(const engine::net::Packet&)>& want) {
    const double end = Seconds() + seconds;
    while (Seconds() < end) {
      auto e = transport_->Poll(10);
      engine::net::Packet p;
      std::string why;
      if (e.kind != engine::net::Transport::Event::Kind::Received ||
          !engine::net::ReadPacket(e.bytes.data(), e.bytes.size(), p, why))
        continue;
      if (want(p)) return p;
      Handle(p);
    }
    return std::nullopt;
  }

  static engine::net::Lockstep::Config Config() {
    engine::net::Lockstep::Config c;
    for (const std::string& name : SideInputNames(kHomePrefix))
      c.axes.push_back(name.find("Horizontal") != std::string::npos || name.find("Vertical") != std::string::npos);
    return c;
  }

  Clock::time_point start_;
  std::unique_ptr<engine::net::Transport> transport_;
  engine::net::Lockstep lockstep_{Config()};
  bool desync_ = false;
  bool hostLeft_ = false;
  engine::net::Desync desyncPacket_;
};

}  // namespace football::test
