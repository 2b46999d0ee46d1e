#include "game/register_game.h"

namespace football {

void RegisterSkillsTypes() {}

}  // namespace football
