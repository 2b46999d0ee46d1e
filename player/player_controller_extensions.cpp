#include "player/player_controller_extensions.h"

#include "match/player_team.h"
#include "platform/core/gameobject.h"
#include "player/player_controller.h"

namespace football {
namespace {
const PlayerTeam* TeamOf(const PlayerController* p) { return p ? p->GetComponent<PlayerTeam>() : nullptr; }
}  // namespace

CampTeam PlayerControllerExtensions::GetCampTeam(const PlayerController* player) {
  const PlayerTeam* t = TeamOf(player);
  return t ? t->Team() : CampTeam::None;
}

CampActionAttribute PlayerControllerExtensions::GetCampAction(const PlayerController* player) {
  const PlayerTeam* t = TeamOf(player);
  return t ? t->PlaceAction() : CampActionAttribute::deffender;
}

CampPlaceMarcation PlayerControllerExtensions::GetPlaceMarcation(const PlayerController* player) {
  const PlayerTeam* t = TeamOf(player);
  return t ? t->PlaceMarcation() : CampPlaceMarcation::marcation_0;
}

bool PlayerControllerExtensions::IsMyTeaM(const PlayerController* player, const PlayerController* other) {
  return GetCampTeam(player) == GetCampTeam(other);
}

}  // namespace football
