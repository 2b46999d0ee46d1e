/*
 * Registers the private team, role and slot fields, which other code reads through the getters.
 */
#include "match/player_team.h"

#include "platform/assets/reflect.h"

namespace football {

void PlayerTeam::Reflect(engine::TypeBuilder<PlayerTeam>& b) {
  b.Field("team", &PlayerTeam::team)
      .Field("placeAction", &PlayerTeam::placeAction)
      .Field("placeMarcation", &PlayerTeam::placeMarcation);
}

}  // namespace football
