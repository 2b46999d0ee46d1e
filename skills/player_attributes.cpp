/*
 * Binds file keys to the members of two components, one holding a stamina record and the other two
 * shared ability references.
 */
#include "skills/player_attributes.h"

#include "platform/assets/reflect.h"
#include "skills/player_habilities.h"

namespace football {

void PlayerAttributes::Reflect(engine::TypeBuilder<PlayerAttributes>& b) {
  b.Field("Stamina", &PlayerAttributes::Stamina);
}

void PlayerHabilities::Reflect(engine::TypeBuilder<PlayerHabilities>& b) {
  b.Field("BasicKick", &PlayerHabilities::BasicKick).Field("PassBall", &PlayerHabilities::PassBall);
}

}  // namespace football
