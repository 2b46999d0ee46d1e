/*
 * Adds the player's components to the engine's type registry under their string names, then
 * registers the animator requirements through a separate function.
 */
#include "game/register_game.h"
#include "platform/assets/reflect.h"
#include "player/animator_requirements.h"
#include "player/player_animator_events.h"
#include "player/player_controller.h"

namespace football {

void RegisterPlayerTypes() {
  auto& r = engine::TypeRegistry::Get();
  r.RegisterComponent<PlayerController>("PlayerController");
  r.RegisterComponent<PlayerAnimatorEvents>("PlayerAnimatorEvents");
  RegisterPlayerAnimatorRequirements();
}

}  // namespace football
