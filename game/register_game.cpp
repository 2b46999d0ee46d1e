/*
 * Registers the platform's types and then each game folder's, once per process; later calls return
 * at once, so callers need not check.
 */
#include "game/register_game.h"

#include "platform/register.h"

namespace football {

void RegisterGameTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterPlatformTypes();
  RegisterMatchTypes();
  RegisterBallTypes();
  RegisterPlayerTypes();
  RegisterControlTypes();
  RegisterSkillsTypes();
  RegisterAiTypes();
  RegisterDuelsTypes();
  RegisterUiTypes();
}

}  // namespace football
