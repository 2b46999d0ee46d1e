#include "game/register_game.h"

namespace football {

void RegisterUiTypes() {}

}  // namespace football
