#include "game/register_game.h"

namespace football {

void RegisterDuelsTypes() {}

}  // namespace football
