#include "game/register_game.h"
#include "platform/assets/reflect.h"
#include "player/player_controller.h"

namespace football {

void RegisterPlayerTypes() {
  auto& r = engine::TypeRegistry::Get();
  r.RegisterComponent<PlayerController>("PlayerController");
}

}  // namespace football
