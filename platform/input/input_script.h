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

#include "platform/input/input_change.h"
#include "platform/input/input_map.h"

namespace engine {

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
  // The events as named input changes, by frame.
  InputTimeline Timeline() const;

 private:
  std::vector<Event> events_;  // by frame, file order within a frame
};

}  // namespace engine
