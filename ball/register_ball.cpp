#include "game/register_game.h"

namespace football {

void RegisterBallTypes() {}

}  // namespace football
