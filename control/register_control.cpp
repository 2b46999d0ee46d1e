/*
 * Registers the control components under the names given here, so they can be created by type
 * name.
 */
#include "control/manual_controller.h"
#include "control/multi_selection.h"
#include "control/player_indicator.h"
#include "control/player_pad.h"
#include "game/register_game.h"
#include "platform/assets/reflect.h"

namespace football {

void RegisterControlTypes() {
  auto& r = engine::TypeRegistry::Get();
  // The selector must have taken the ball in Start before it is given its team, because SetTeam
  // subscribes only with a ball at hand.
  r.RegisterComponent<MultiSelection>("MultiSelection").executionOrder = -60;
  r.RegisterComponent<PlayerIndicator>("PlayerIndicator");
  r.RegisterComponent<ManualController>("ManualController");
  r.RegisterComponent<PlayerPad>("PlayerPad");
}

}  // namespace football
