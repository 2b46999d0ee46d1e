#pragma once
// Turns the on-screen sticks and buttons on or off while its object is
// active: off in the menus and on the pause panel, so that a finger presses
// their buttons; back as they were once it goes.
#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class TouchControlsSwitch : public engine::Component {
 public:
  bool on = false;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<TouchControlsSwitch>& b);

 private:
  bool before_ = true;
};

}  // namespace football
