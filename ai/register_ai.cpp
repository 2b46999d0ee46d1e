/*
 * Makes the computer controller known to the engine's type registry by name.
 */
#include "ai/ai_controller.h"
#include "game/register_game.h"
#include "platform/assets/reflect.h"

namespace football {

void RegisterAiTypes() {
  auto& r = engine::TypeRegistry::Get();
  r.RegisterComponent<AIController>("AIController");
}

}  // namespace football
