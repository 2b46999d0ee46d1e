#pragma once
// Lock-step play of one run on two machines: both simulate every frame with
// the same inputs, so each sends only its own. A frame is simulated once both
// sides' inputs for it are in; a side's inputs act a few frames after they
// were sampled (the input delay), which gives them the time to cross.
//
// This is the bookkeeping alone, without sockets or clocks of its own (times
// are handed in), so that two of them can be wired together in a test:
//   - the local side's inputs, fixed frame by frame up to the frame being
//     simulated plus the delay (CommitUpTo), kept until the peer has them;
//   - the peer's inputs, taken from its packets (Receive), which repeat every
//     frame it has not acknowledged, so a lost packet costs one frame, not a
//     resend;
//   - the round trip, from time stamps the packets echo, and the input delay
//     chosen from it within limits; each side picks its own, and a change
//     never moves a frame already sent (a longer delay leaves empty frames, a
//     shorter one waits until the frames catch up);
//   - the checkpoint hashes both sides exchange, and the first that differs.
//
// Frames count from 1. The packet's checks of shape are net_packet's; the
// checks of meaning (frames in the window, inputs of the set, buttons 1 or 0,
// acknowledgements of frames that were sent) are here, all before anything
// of a packet is used.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/net_packet.h"

namespace engine::net {

// The round trip, from samples in seconds taken at times in seconds:
// smoothed, and the worst of the last two seconds.
class RoundTrip {
 public:
  static constexpr double kWindowSeconds = 2.0;
  void Add(double now, double seconds);
  bool known() const { return samples_ > 0; }
  double smoothed() const { return smoothed_; }
  double variation() const { return variation_; }
  // The longest sample of the last two seconds.
  double recentWorst() const;
  double lowest() const { return lowest_; }
  double highest() const { return highest_; }
  double average() const { return samples_ ? total_ / samples_ : 0.0; }
  long samples() const { return samples_; }

 private:
  double smoothed_ = 0.0;
  double variation_ = 0.0;
  double lowest_ = 0.0;
  double highest_ = 0.0;
  double total_ = 0.0;
  long samples_ = 0;
  std::deque<std::pair<double, double>> recent_;  // (when, seconds)
};

// The input delay, in frames, that covers a round trip: half of it one way,
// and a frame and a half for a lost packet (the next frame's packet repeats
// it) and the two sides' frames not starting at the same moment. Within
// [minimum, maximum].
int DelayFor(double roundTripSeconds, double frameSeconds, int minimum, int maximum);

class Lockstep {
 public:
  struct Config {
    // The named inputs a side sends, by index: true for an axis (-1..1),
    // false for a button (1 or 0).
    std::vector<bool> axes;
    int minDelay = 2;
    int maxDelay = 12;
    int startDelay = 2;
    double frameSeconds = 1.0 / 60.0;
    long checkpointEvery = 60;
    // How far past the last frame it has acknowledged the peer may send.
    long window = 256;
  };

  explicit Lockstep(Config config);

  // ---- the local side ----
  int delay() const { return delay_; }
  // The last frame whose local inputs are fixed.
  long committed() const { return committed_; }
  // Fixes the local inputs of every frame up to `frame` + delay, each from
  // `sample(g)` in order (frame is the one about to be simulated).
  void CommitUpTo(long frame, const std::function<FrameInputs(long)>& sample);

  // ---- the peer ----
  enum class Verdict { Used, Bad };
  // Takes an Inputs packet that arrived at `now` (seconds); Bad, with the
  // reason, leaves everything as it was.
  Verdict Receive(const Inputs& packet, double now, std::string* why);
  // The peer's inputs are here up to this frame, without a gap.
  long received() const { return received_; }
  // The peer is gone: frames from received()+1 on go without its inputs.
  void PeerLeft() { peerGone_ = true; }
  bool peerGone() const { return peerGone_; }

  // ---- the frames ----
  // Both sides' inputs of `frame` are here (the next to simulate).
  bool Ready(long frame) const;
  // The frame's inputs (Ready first); the frame counts as simulated after.
  FrameInputs TakeLocal(long frame) const;
  FrameInputs TakeRemote(long frame) const;
  void Simulated(long frame);
  long simulated() const { return simulated_; }

  // ---- what goes out ----
  // The next Inputs packet at `now`: every frame the peer has not
  // acknowledged (as many as fit `maxBytes`), the last checkpoints.
  Inputs Outgoing(double now, std::size_t maxBytes = 1200);

  // ---- timing ----
  const RoundTrip& roundTrip() const { return roundTrip_; }
  // Chooses the delay again (every half second) for the worst round trip of
  // the last two seconds, a frame at a time: a slower link is met at once,
  // a faster one once it has stayed faster for those two seconds.
  void AdaptDelay(double now);
  // How many frames this side is ahead of the peer now (negative: behind),
  // from the peer's last word and half the round trip; 0 before it spoke.
  double Advantage(double now) const;
  // The peer's own delay, as it last said.
  int peerDelay() const { return peerDelay_; }

  // ---- checkpoints ----
  void LocalCheckpoint(long frame, std::uint64_t hash);
  struct Mismatch {
    long frame = 0;
    std::uint64_t local = 0;
    std::uint64_t remote = 0;
  };
  // The first checkpoint whose hashes differ.
  const std::optional<Mismatch>& mismatch() const { return mismatch_; }

 private:
  static std::uint32_t Millis(double seconds);
  bool Check(const Inputs& p, std::string* why) const;
  void Compare(long frame);

  Config config_;
  int delay_;
  long committed_ = 0;
  long simulated_ = 0;
  long peerAck_ = 0;   // the peer has our frames up to this one
  long received_ = 0;  // we have the peer's frames up to this one
  long peerSimulated_ = 0;
  double peerSimulatedAt_ = -1.0;
  int peerDelay_ = 0;
  bool peerGone_ = false;
  std::map<long, FrameInputs> local_;
  std::map<long, FrameInputs> remote_;
  // The echo: the peer's newest stamp and when it came.
  std::uint32_t peerStamp_ = 0;
  double peerStampAt_ = 0.0;
  std::uint32_t lastEcho_ = 0;
  RoundTrip roundTrip_;
  double adaptedAt_ = -1.0;
  std::map<long, std::uint64_t> localChecks_;
  std::map<long, std::uint64_t> remoteChecks_;
  long compared_ = 0;
  std::optional<Mismatch> mismatch_;
};

}  // namespace engine::net
