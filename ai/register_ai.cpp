/*
 * Registers the AI components with the shared type registry, under the names they are looked up
 * by.
 */
#include "ai/ai_controller.h"
#include "ai/level_of_play.h"
#include "game/register_game.h"
#include "platform/assets/reflect.h"

namespace football {

void RegisterAiTypes() {
  auto& r = engine::TypeRegistry::Get();
  r.RegisterComponent<AIController>("AIController");
  r.RegisterComponent<LevelOfPlay>("LevelOfPlay");
}

}  // namespace football
