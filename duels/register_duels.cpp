/*
 * Makes the hold component known to the type registry under its name.
 */
#include "duels/tug_of_war.h"
#include "game/register_game.h"
#include "platform/assets/reflect.h"

namespace football {

void RegisterDuelsTypes() { engine::TypeRegistry::Get().RegisterComponent<TugOfWar>("TugOfWar"); }

}  // namespace football
