#pragma once
// The local player's inputs as the frame inputs a side sends: each frame,
// the named entries of his set are read from a state of their own (fed by
// the devices, or by a script) and written down as the changes that give the
// same answers on the other machine: a button's press and release within one
// frame both, an axis's new value. Buttons clicked on the screen go with the
// frame they are sampled in.
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input_change.h"
#include "platform/input/input_state.h"
#include "platform/net/net_packet.h"

namespace engine::net {

class InputSampler {
 public:
  // `entries`: the map's entries of the side's set, in the set's order.
  InputSampler(InputState& state, std::vector<int> entries);

  // A script drives the state instead of devices: its changes of frame g
  // are read when frame g is sampled, so it acts at the frames it names.
  void UseScript(InputTimeline script) { script_ = std::move(script); }
  // A button clicked on the screen (its path), sent with the next frame.
  void AddClick(const std::string& path);

  // The inputs of frame `frame` (frames in order, each once).
  FrameInputs Sample(long frame);

  const std::vector<int>& entries() const { return entries_; }

 private:
  InputState& state_;
  std::vector<int> entries_;
  std::vector<bool> held_;
  std::vector<float> axis_;
  std::optional<InputTimeline> script_;
  std::vector<std::string> clicks_;
};

}  // namespace engine::net
