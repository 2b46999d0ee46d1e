#include "game/register_game.h"

namespace football {

void RegisterPlayerTypes() {}

}  // namespace football
