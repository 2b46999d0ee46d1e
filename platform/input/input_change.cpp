/*
 * Replays recorded or scripted input changes into an input state. The timeline keeps a cursor,
 * `next_`, which divides applied changes from waiting ones; ApplyUpTo moves it forward and passes
 * each change to ApplyInputChange, which picks the matching call on the state.
 */
#include "platform/input/input_change.h"

#include "platform/input/input_state.h"

namespace engine {

void ApplyInputChange(InputState& s, const InputChange& c) {
  using Kind = InputChange::Kind;
  // On/off changes carry a float, and above 0.5 counts as down.
  switch (c.kind) {
    case Kind::Named: s.SetScripted(c.code, c.value); break;
    case Kind::Key: s.KeyChanged(static_cast<KeyCode>(c.code), c.value > 0.5f); break;
    case Kind::PadButton: s.GamepadButtonChanged(c.pad, static_cast<GamepadButton>(c.code), c.value > 0.5f); break;
    case Kind::PadAxis: s.GamepadAxisChanged(c.pad, static_cast<GamepadAxis>(c.code), c.value); break;
    case Kind::PadGone: s.GamepadDisconnected(c.pad); break;
    case Kind::MouseMove: s.MouseMoved(c.at); break;
    case Kind::MouseButton: s.MouseButton(c.value > 0.5f, c.at); break;
    case Kind::FingerDown: s.FingerDown(c.finger, c.at); break;
    case Kind::FingerMove: s.FingerMoved(c.finger, c.at); break;
    case Kind::FingerUp: s.FingerUp(c.finger, c.at); break;
    case Kind::Screen: s.SetScreenSize(static_cast<int>(c.at.x), static_cast<int>(c.at.y)); break;
    case Kind::FocusLost: s.ReleaseAll(); break;
  }
}

// With changes at frames 3, 3 and 5, a call for frame 4 applies two and stops. The loop ends at
// the first later frame, so the list must be ordered by frame. `apply` gets a reference into the
// list and must not append to this timeline.
void InputTimeline::ApplyUpTo(long frame, const std::function<void(const InputChange&)>& apply) {
  while (next_ < changes_.size() && changes_[next_].frame <= frame) apply(changes_[next_++].change);
}

void InputTimeline::Append(const TimedInputChange& change) {
  // What was applied is not needed again: a long match's timeline stays short.
  if (next_ == changes_.size()) {
    // Both are reset together, as the cursor would otherwise point past the new change. From here
    // on changes() no longer shows the old ones.
    changes_.clear();
    next_ = 0;
  }
  changes_.push_back(change);
}

void InputTimeline::ApplyUpTo(long frame, InputState& state) {
  ApplyUpTo(frame, [&state](const InputChange& c) { ApplyInputChange(state, c); });
}

}  // namespace engine
