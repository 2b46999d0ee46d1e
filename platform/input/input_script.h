#pragma once
// An input script: named input values by frame, replacing the devices (tests,
// demos, replays). One JSON object per line:
//
//   {"frame": 12, "name": "Jump", "value": 1}
//
// `frame` is the engine's frame count (the first frame is 1); for buttons
// `value` is 1 (down) or 0 (up), for axes -1..1. A value holds until changed.
// Lines of one frame apply in file order, so a press and a release written
// for the same frame both show in it. Blank lines and lines starting with
// '#' are ignored.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/input/input_map.h"

namespace engine {

class InputState;

class InputScript {
 public:
  struct Event {
    long frame = 0;
    int entry = -1;  // index in the map
    float value = 0.0f;
  };

  // Throws LoadError naming the file, the line and the problem (every broken
  // line is listed).
  static InputScript Load(const std::string& path, const InputMap& map);
  static InputScript Parse(const std::string& text, const std::string& file, const InputMap& map);

  const std::vector<Event>& events() const { return events_; }
  // Applies every event up to and including `frame` not applied yet.
  void ApplyUpTo(long frame, InputState& state);
  bool finished() const { return next_ >= events_.size(); }

 private:
  std::vector<Event> events_;  // by frame, file order within a frame
  std::size_t next_ = 0;
};

}  // namespace engine
