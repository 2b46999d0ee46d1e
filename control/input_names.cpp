/*
 * Builds the list of input names once, on the first call, and returns the same object afterwards.
 * It uses the prefix function and enum names that ControllerInput queries with, so the two agree.
 */
#include "control/input_names.h"

#include "control/controller_input.h"

namespace football {

const MatchInputNames& RequiredInputNames() {
  static const MatchInputNames names = [] {
    MatchInputNames n;
    for (ControllerInputType slot : {ControllerInputType::Controller1, ControllerInputType::Controller2}) {
      const std::string prefix = ControllerInput::ToShortCutInput(slot);
      for (const auto& [value, name] : engine::EnumNames<ButtomInputType>::entries)
        n.buttons.push_back(prefix + std::string(name));
      for (const char* axis : {"Horizontal1", "Vertical1", "Horizontal2", "Vertical2"}) n.axes.push_back(prefix + axis);
    }
    return n;
  }();
  return names;
}

}  // namespace football
