#include "game/register_game.h"

namespace football {

void RegisterControlTypes() {}

}  // namespace football
