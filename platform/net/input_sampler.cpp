#include "platform/net/input_sampler.h"

namespace engine::net {

InputSampler::InputSampler(InputState& state, std::vector<int> entries)
    : state_(state), entries_(std::move(entries)), held_(entries_.size(), false), axis_(entries_.size(), 0.0f) {}

void InputSampler::AddClick(const std::string& path) {
  // More clicks than anybody makes in a second are not kept.
  if (IsPacketText(path) && clicks_.size() < 16) clicks_.push_back(path);
}

FrameInputs InputSampler::Sample(long frame) {
  if (script_) script_->ApplyUpTo(frame, state_);
  state_.BeginFrame();
  FrameInputs f;
  const auto& map = state_.map().entries();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const int e = entries_[i];
    const auto input = static_cast<std::uint8_t>(i);
    if (map[static_cast<std::size_t>(e)].isAxis) {
      const float v = state_.AxisAt(e);
      if (v != axis_[i]) f.changes.push_back({input, v});
      axis_[i] = v;
      continue;
    }
    // The fewest presses and releases that leave the frame's three answers
    // (held, went down, went up) as they are here, from what it held before.
    bool now = held_[i];
    const bool down = state_.DownAt(e), up = state_.UpAt(e), held = state_.HeldAt(e);
    auto set = [&](bool v) {
      f.changes.push_back({input, v ? 1.0f : 0.0f});
      now = v;
    };
    if (down && up) {
      set(!now);
      set(!now);
    } else if (down || up) {
      set(down);
    }
    if (now != held) set(held);
    held_[i] = held;
  }
  for (std::size_t n = 0; n < clicks_.size() && f.clicks.size() < kMaxClicksPerFrame; ++n)
    f.clicks.push_back(clicks_[n]);
  clicks_.erase(clicks_.begin(), clicks_.begin() + static_cast<std::ptrdiff_t>(f.clicks.size()));
  return f;
}

}  // namespace engine::net
