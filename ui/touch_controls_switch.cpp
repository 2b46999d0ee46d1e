/*
 * Saves the global touch controls setting when enabled and restores it when disabled, so
 * overlapping switches must be disabled in reverse order to unwind correctly.
 */
#include "ui/touch_controls_switch.h"

#include "platform/assets/reflect.h"
#include "platform/input/input.h"

namespace football {

void TouchControlsSwitch::OnEnable() {
  before_ = engine::Input::touchControlsEnabled();
  engine::Input::SetTouchControlsEnabled(on);
}

void TouchControlsSwitch::OnDisable() { engine::Input::SetTouchControlsEnabled(before_); }

void TouchControlsSwitch::Reflect(engine::TypeBuilder<TouchControlsSwitch>& b) {
  b.Field("on", &TouchControlsSwitch::on);
}

}  // namespace football
