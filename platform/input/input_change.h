#pragma once
// One change of what the input facility is told between frames: a key, a
// controller's button or axis, the mouse, a finger, the window's size, the
// focus lost, or a named value set by a script. Everything that reaches the
// frame's answers passes through one of these, so a run's input can be
// written down and played back exactly (the same changes in the same order
// before the same frames give the same answers, edges included).
#include <functional>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class InputState;

struct InputChange {
  enum class Kind {
    Named,        // `code`: the map's entry; `value`
    Key,          // `code`: KeyCode; `value` 1 down, 0 up
    PadButton,    // `pad`, `code`: GamepadButton; `value` 1 or 0
    PadAxis,      // `pad`, `code`: GamepadAxis; `value` -1..1
    PadGone,      // `pad` unplugged
    MouseMove,    // `at` in window pixels
    MouseButton,  // the left button at `at`; `value` 1 or 0
    FingerDown,   // `finger` at `at`, normalised 0..1
    FingerMove,
    FingerUp,
    Screen,     // the window's size in pixels, `at` = (width, height)
    FocusLost,  // every key, button and finger let go
  };
  Kind kind = Kind::Named;
  int code = 0;
  int pad = 0;
  long finger = 0;
  Vec2 at{0.0f};
  float value = 0.0f;

  bool operator==(const InputChange&) const = default;
};

// A change for a given frame (the engine's frame count; the first is 1).
struct TimedInputChange {
  long frame = 0;
  InputChange change;
};

// Tells `state` of the change, as the device or the script would have.
void ApplyInputChange(InputState& state, const InputChange& change);

// Changes by frame, applied in order up to the frame being begun.
class InputTimeline {
 public:
  InputTimeline() = default;
  explicit InputTimeline(std::vector<TimedInputChange> changes) : changes_(std::move(changes)) {}

  // Hands `apply` every change up to and including `frame` not applied yet.
  void ApplyUpTo(long frame, const std::function<void(const InputChange&)>& apply);
  void ApplyUpTo(long frame, InputState& state);
  // A change after those there (its frame no earlier than the last one's).
  void Append(const TimedInputChange& change);
  bool finished() const { return next_ >= changes_.size(); }
  const std::vector<TimedInputChange>& changes() const { return changes_; }

 private:
  std::vector<TimedInputChange> changes_;  // by frame, in order within a frame
  std::size_t next_ = 0;
};

}  // namespace engine
