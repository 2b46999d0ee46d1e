/*
 * Forwards static calls to the current GameManager, so that callers need no reference to it. The
 * overloads taking a player look up the player's team first and then ask the same question as the
 * team overloads. Nothing is stored here, so an answer reflects the manager's records at the time
 * of the call.
 */
#include "match/game_manager_extensions.h"

#include "match/game_manager.h"
#include "player/player_controller_extensions.h"

namespace football {
namespace {
// Dereferences instance without a test, so these functions may be called only after
// GameManager::Awake has set it; a true GameManager::isReady confirms that.
GameManager& GM() { return *GameManager::instance; }
CampTeam TeamOf(const PlayerController* c) { return PlayerControllerExtensions::GetCampTeam(c); }
}  // namespace

ControllerInputType GameManagerExtensions::GetInputType(CampTeam team) { return GM().GetControllerType(team); }
ControllerInputType GameManagerExtensions::GetInputType(const PlayerController* c) {
  return GM().GetControllerType(TeamOf(c));
}
bool GameManagerExtensions::IsIA(CampTeam team) { return GM().IsIA(team); }
bool GameManagerExtensions::IsIA(const PlayerController* c) { return GM().IsIA(TeamOf(c)); }
bool GameManagerExtensions::IsControllerCPU(const PlayerController* c) { return GM().IsControllerCPU(TeamOf(c)); }
bool GameManagerExtensions::IsController1(CampTeam team) { return GM().IsController1(team); }
bool GameManagerExtensions::IsController1(const PlayerController* c) { return GM().IsController1(TeamOf(c)); }
bool GameManagerExtensions::IsController2(CampTeam team) { return GM().IsController2(team); }
bool GameManagerExtensions::IsController2(const PlayerController* c) { return GM().IsController2(TeamOf(c)); }
const PlayerInput* GameManagerExtensions::GetInputs(CampTeam team) { return GM().GetPlayerinput(team); }
const PlayerInput* GameManagerExtensions::GetInputs(const PlayerController* c) {
  return GM().GetPlayerinput(TeamOf(c));
}
// None when neither team uses the input type; the first record wins when both do.
CampTeam GameManagerExtensions::GetTeam(ControllerInputType inputType) { return GM().GetTeam(inputType); }
GameOptionMode GameManagerExtensions::GetSelectionMode(CampTeam team) { return GM().GetSelectionMode(team); }
PlayerController* GameManagerExtensions::GetSelectedPlayer(CampTeam team) { return GM().GetSelectedPlayer(team); }
std::vector<PlayerController*> GameManagerExtensions::GetPlayers(CampTeam team) { return GM().GetPlayers(team); }
bool GameManagerExtensions::IsSelected(const PlayerController* c) { return GM().IsSelectedPlayer(c); }
// Does nothing for null or for the player already selected, as GameManager::SelectPlayer returns
// early.
void GameManagerExtensions::SelectME(PlayerController* c) { GM().SelectPlayer(c); }

}  // namespace football
