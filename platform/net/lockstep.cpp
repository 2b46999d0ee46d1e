/*
 * Keeps both sides' inputs in two maps keyed by frame, from which the simulation takes the pair
 * for each frame. For each frame the order is CommitUpTo, Ready, TakeLocal and TakeRemote, then
 * Simulated, while Receive and Outgoing carry the packets. The counters committed_, received_,
 * peerAck_ and simulated_ move only forward, and together they decide what may be simulated, what
 * is sent again and what can be erased. Echoed stamps feed the round trip, from which AdaptDelay
 * steers how far ahead CommitUpTo samples.
 */
#include "platform/net/lockstep.h"

#include <algorithm>
#include <cmath>

namespace engine::net {

void RoundTrip::Add(double now, double s) {
  recent_.emplace_back(now, s);
  while (!recent_.empty() && recent_.front().first < now - kWindowSeconds) recent_.pop_front();
  // As TCP smooths its round trip: an eighth of each new sample, a quarter
  // of its distance for the variation.
  if (samples_ == 0) {
    smoothed_ = s;
    variation_ = s / 2.0;
    lowest_ = highest_ = s;
  } else {
    // The variation comes first because it needs the smoothed value from before this sample. With
    // 0.100 smoothed, 0.050 variation and a sample of 0.180, they become 0.110 and 0.0575.
    variation_ += (std::fabs(s - smoothed_) - variation_) / 4.0;
    smoothed_ += (s - smoothed_) / 8.0;
    lowest_ = std::min(lowest_, s);
    highest_ = std::max(highest_, s);
  }
  total_ += s;
  ++samples_;
}

// Old samples are dropped in Add alone, so this value stands still while no new ones come.
double RoundTrip::recentWorst() const {
  double worst = 0.0;
  for (const auto& [when, s] : recent_) worst = std::max(worst, s);
  return worst;
}

int DelayFor(double rtt, double frame, int minimum, int maximum) {
  const double frames = rtt / 2.0 / frame + 1.5;
  // The tiny subtraction keeps rounding noise from costing a frame. At 60 frames a second, 0.05 s
  // gives 1.5 + 1.5 = 3 frames, and 0.1 s gives 4.5, rounded up to 5.
  const int d = static_cast<int>(std::ceil(frames - 1e-9));
  return std::clamp(d, minimum, maximum);
}

Lockstep::Lockstep(Config config)
    : config_(std::move(config)), delay_(std::clamp(config_.startDelay, config_.minDelay, config_.maxDelay)) {}

std::uint32_t Lockstep::Millis(double seconds) {
  // Never 0: a stamp of 0 means "nothing to echo yet".
  return static_cast<std::uint32_t>(std::llround(std::max(0.0, seconds) * 1000.0)) + 1u;
}

void Lockstep::CommitUpTo(long frame, const std::function<FrameInputs(long)>& sample) {
  const long target = frame + delay_;
  // A committed frame is never sampled again, since it may already have been sent. With committed_
  // at 10, frame 9 and a delay of 3 sample 11 and 12; with a delay of 1 the target is 10 and
  // nothing is sampled.
  for (long g = committed_ + 1; g <= target; ++g) local_[g] = sample(g);
  committed_ = std::max(committed_, target);
}

// Changes no member, so Receive can refuse a packet before using any of it. The first broken rule
// gives the reason; `why` may be null.
bool Lockstep::Check(const Inputs& p, std::string* why) const {
  auto bad = [why](std::string what) {
    if (why) *why = std::move(what);
    return false;
  };
  if (static_cast<long>(p.ack) > committed_)
    return bad("acknowledges frame " + std::to_string(p.ack) + ", past the last one sent (" +
               std::to_string(committed_) + ")");
  if (p.simulated > p.ack)
    return bad("says frame " + std::to_string(p.simulated) + " was simulated without our inputs of it");
  if (p.delay > config_.maxDelay) return bad("an input delay of " + std::to_string(p.delay) + " frames");
  for (const Checkpoint& c : p.checkpoints)
    if (c.frame % config_.checkpointEvery != 0 || c.frame > p.simulated)
      return bad("a checkpoint at frame " + std::to_string(c.frame) + ", which is not one");
  if (p.frames.empty()) return true;
  const long first = p.firstFrame;
  const long last = first + static_cast<long>(p.frames.size()) - 1;
  // Overlap is normal, a gap is not: with received_ at 20, frames 18 to 23 pass, but a packet
  // starting at 22 is refused.
  if (first > received_ + 1)
    return bad("frames from " + std::to_string(first) + " leave a gap after frame " + std::to_string(received_));
  if (last > received_ + config_.window)
    return bad("frames up to " + std::to_string(last) + ", too far past frame " + std::to_string(received_));
  for (const FrameInputs& f : p.frames) {
    for (const InputValue& c : f.changes) {
      // Must come before the button test, which uses the index to look into axes.
      if (c.input >= config_.axes.size())
        return bad("an input " + std::to_string(c.input) + " outside the " + std::to_string(config_.axes.size()) +
                   " a side sends");
      if (!config_.axes[c.input] && c.value != 0.0f && c.value != 1.0f)
        return bad("a button " + std::to_string(c.input) + " neither up nor down");
    }
  }
  return true;
}

Lockstep::Verdict Lockstep::Receive(const Inputs& p, double now, std::string* why) {
  if (!Check(p, why)) return Verdict::Bad;
  // Each echoed stamp is measured once, though several packets may repeat it. The time the peer
  // held it is taken off: 1250 now, 1100 echoed and 30 held give 0.120 s.
  if (p.echoMs != 0 && p.echoMs != lastEcho_) {
    lastEcho_ = p.echoMs;
    const double sample = (static_cast<double>(Millis(now)) - p.echoMs - p.echoHeldMs) / 1000.0;
    if (sample >= 0.0 && sample < 30.0) roundTrip_.Add(now, sample);
  }
  if (p.sentMs != peerStamp_) {
    peerStamp_ = p.sentMs;
    peerStampAt_ = now;
  }
  peerAck_ = std::max(peerAck_, static_cast<long>(p.ack));
  // A packet overtaken by a newer one cannot move the peer back, but an equal frame does refresh
  // the time Advantage counts from.
  if (static_cast<long>(p.simulated) >= peerSimulated_) {
    peerSimulated_ = p.simulated;
    peerSimulatedAt_ = now;
  }
  peerDelay_ = p.delay;
  const long first = p.firstFrame;
  for (std::size_t i = 0; i < p.frames.size(); ++i) {
    const long g = first + static_cast<long>(i);
    // The first copy of a frame stands. As Check has ruled out a gap, received_ rises by one at a
    // time here.
    if (g <= received_) continue;
    remote_[g] = p.frames[i];
    received_ = g;
  }
  // The earliest first: the first that differs is the one to report.
  std::vector<Checkpoint> checks = p.checkpoints;
  std::sort(checks.begin(), checks.end(), [](const Checkpoint& a, const Checkpoint& b) { return a.frame < b.frame; });
  for (const Checkpoint& c : checks) {
    // Repeats of a compared checkpoint are skipped. One we have not reached yet waits in
    // remoteChecks_ until LocalCheckpoint.
    if (static_cast<long>(c.frame) <= compared_) continue;
    remoteChecks_[c.frame] = c.hash;
    Compare(c.frame);
  }
  // What the peer has and we simulated is not needed again.
  local_.erase(local_.begin(), local_.upper_bound(std::min(peerAck_, simulated_)));
  return Verdict::Used;
}

// Once the peer is gone only our own inputs must be fixed; TakeRemote answers with empty inputs
// for frames that never came.
bool Lockstep::Ready(long frame) const { return frame <= committed_ && (frame <= received_ || peerGone_); }

FrameInputs Lockstep::TakeLocal(long frame) const {
  auto it = local_.find(frame);
  return it == local_.end() ? FrameInputs{} : it->second;
}

FrameInputs Lockstep::TakeRemote(long frame) const {
  auto it = remote_.find(frame);
  return it == remote_.end() ? FrameInputs{} : it->second;
}

void Lockstep::Simulated(long frame) {
  simulated_ = std::max(simulated_, frame);
  remote_.erase(remote_.begin(), remote_.upper_bound(simulated_));
  // Done here as well as in Receive, because either counter may be the one lagging. With peerAck_
  // 30 and simulated_ 28, frames 29 and 30 stay for TakeLocal.
  local_.erase(local_.begin(), local_.upper_bound(std::min(peerAck_, simulated_)));
}

Inputs Lockstep::Outgoing(double now, std::size_t maxBytes) {
  Inputs out;
  out.sentMs = Millis(now);
  out.echoMs = peerStamp_;
  // Both stamps carry the 1 that Millis adds, so it cancels out. The cap keeps a long hold within
  // 16 bits.
  if (peerStamp_ != 0)
    out.echoHeldMs = static_cast<std::uint16_t>(std::min<std::uint32_t>(65535u, Millis(now) - Millis(peerStampAt_)));
  out.ack = static_cast<std::uint32_t>(received_);
  out.simulated = static_cast<std::uint32_t>(simulated_);
  out.delay = static_cast<std::uint8_t>(delay_);
  // The last two checkpoints: each goes out for two seconds of packets.
  for (auto it = localChecks_.rbegin(); it != localChecks_.rend() && out.checkpoints.size() < 2; ++it)
    out.checkpoints.insert(out.checkpoints.begin(), {static_cast<std::uint32_t>(it->first), it->second});
  out.firstFrame = static_cast<std::uint32_t>(peerAck_ + 1);
  std::size_t bytes = InputsHeaderBytes(out.checkpoints.size());
  for (long g = peerAck_ + 1; g <= committed_ && out.frames.size() < kMaxFramesPerPacket; ++g) {
    auto it = local_.find(g);
    const FrameInputs f = it == local_.end() ? FrameInputs{} : it->second;
    const std::size_t n = FrameBytes(f);
    // The first frame goes out whatever its size: the peer needs it next.
    if (!out.frames.empty() && bytes + n > maxBytes) break;
    bytes += n;
    out.frames.push_back(f);
  }
  return out;
}

void Lockstep::AdaptDelay(double now) {
  if (!roundTrip_.known()) return;
  // adaptedAt_ starts negative, so the first call with a known round trip acts at once. Going from
  // 2 to 5 then takes three steps over at least a second.
  if (adaptedAt_ >= 0.0 && now - adaptedAt_ < 0.5) return;
  adaptedAt_ = now;
  const int target = DelayFor(roundTrip_.recentWorst(), config_.frameSeconds, config_.minDelay, config_.maxDelay);
  if (target > delay_)
    ++delay_;
  else if (target < delay_)
    --delay_;
}

double Lockstep::Advantage(double now) const {
  if (peerSimulatedAt_ < 0.0) return 0.0;
  const double oneWay = roundTrip_.known() ? roundTrip_.smoothed() / 2.0 : 0.0;
  // The peer's word is already half a round trip old when it arrives. At 60 frames a second, frame
  // 100 heard 0.05 s ago with a round trip of 0.1 s puts the peer at 106.
  double peerNow = peerSimulated_ + (now - peerSimulatedAt_ + oneWay) / config_.frameSeconds;
  // The peer cannot have gone past the inputs we gave it.
  peerNow = std::min(peerNow, static_cast<double>(committed_));
  return static_cast<double>(simulated_) - peerNow;
}

void Lockstep::LocalCheckpoint(long frame, std::uint64_t hash) {
  localChecks_[frame] = hash;
  Compare(frame);
}

// Called from both sides of the exchange, so whichever hash comes second triggers the comparison.
// Only the first mismatch is kept.
void Lockstep::Compare(long frame) {
  auto l = localChecks_.find(frame);
  auto r = remoteChecks_.find(frame);
  if (l == localChecks_.end() || r == remoteChecks_.end()) return;
  if (l->second != r->second && !mismatch_) mismatch_ = Mismatch{frame, l->second, r->second};
  compared_ = std::max(compared_, frame);
  remoteChecks_.erase(remoteChecks_.begin(), remoteChecks_.upper_bound(frame));
  // Ours stay a little: they go out in the next packets.
  localChecks_.erase(localChecks_.begin(), localChecks_.lower_bound(frame - 4 * config_.checkpointEvery));
}

}  // namespace engine::net
