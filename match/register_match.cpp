#include "game/register_game.h"

namespace football {

void RegisterMatchTypes() {}

}  // namespace football
