#include "game/register_game.h"

namespace football {

void RegisterAiTypes() {}

}  // namespace football
