#include "game/register_game.h"

#include "platform/register.h"

namespace football {

void RegisterGameTypes() {
  // Once per process, by whichever thread comes first (the others wait for it).
  static const bool done = [] {
    engine::RegisterPlatformTypes();
    RegisterMatchTypes();
    RegisterBallTypes();
    RegisterPlayerTypes();
    RegisterControlTypes();
    RegisterSkillsTypes();
    RegisterAiTypes();
    RegisterDuelsTypes();
    RegisterUiTypes();
    return true;
  }();
  (void)done;
}

}  // namespace football
