#pragma once
// Per-player shortcuts: team, role line, marking slot and sibling components.
#include "match/match_types.h"

namespace football {

class PlayerController;

struct PlayerControllerExtensions {
  // From the player's PlayerTeam, which every player carries.
  static CampTeam GetCampTeam(const PlayerController* player);
  static CampActionAttribute GetCampAction(const PlayerController* player);
  static CampPlaceMarcation GetPlaceMarcation(const PlayerController* player);
  // Both players have the same team.
  static bool IsMyTeaM(const PlayerController* player, const PlayerController* other);
};

}  // namespace football
