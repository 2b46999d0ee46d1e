/*
 * Keeps the two team records and answers questions about teams, controllers and selection by
 * picking a record and reading it. Awake publishes the instance and hides the indicator; Start has
 * each record collect its players from the scene, so the player lists are complete only after
 * that. Selection itself lives in each team's MultiSelection, which the manager asks or tells.
 */
#include "match/game_manager.h"

#include "ball/ball_controller.h"
#include "control/multi_selection.h"
#include "control/player_indicator.h"
#include "match/camp_position.h"
#include "platform/assets/reflect.h"
#include "platform/core/scene.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"

namespace football {

const engine::EngineLocal<engine::Ref<GameManager>> GameManager::instance;

// ---- TeamManager -------------------------------------------------------------

std::vector<PlayerController*> TeamManager::Players() const {
  // Empty references are left out, so the result can be shorter than the stored list and its
  // indexes need not match.
  std::vector<PlayerController*> out;
  out.reserve(players.size());
  for (const auto& p : players)
    if (p) out.push_back(p.get());
  return out;
}

void TeamManager::Start(engine::Scene& scene) {
  // SetPlayers raises the counter again, so one Start adds 2. Compare the value for a change; do
  // not read it as the number of fills.
  ++listChanges_;
  // Only a list marked autoFoundPlayers is emptied first; otherwise the players found are added
  // behind the stored ones.
  if (autoFoundPlayers) players.clear();
  std::vector<PlayerController*> found = scene.FindObjectsOfType<PlayerController>();
  std::vector<PlayerController*> mine;
  for (PlayerController* p : found)
    if (PlayerControllerExtensions::GetCampTeam(p) == team) mine.push_back(p);
  SetPlayers(mine);
  if (multSelection) multSelection->SetTeam(team);
}

void TeamManager::SetPlayers(const std::vector<PlayerController*>& list) {
  ++listChanges_;
  for (PlayerController* p : list) players.emplace_back(p);
}

PlayerController* TeamManager::GetPlayerInMarcation(CampPlaceMarcation marcation) const {
  for (const auto& p : players)
    if (p && PlayerControllerExtensions::GetPlaceMarcation(p.get()) == marcation) return p.get();
  return nullptr;
}

void TeamManager::Reflect(engine::TypeBuilder<TeamManager>& b) {
  b.Field("team", &TeamManager::team)
      .Field("side", &TeamManager::side)
      .Field("inputType", &TeamManager::inputType)
      .Field("selectionMode", &TeamManager::selectionMode)
      .Field("goalPosition", &TeamManager::goalPosition)
      .Field("playerInput", &TeamManager::playerInput)
      .Field("players", &TeamManager::players)
      .Field("autoFoundPlayers", &TeamManager::autoFoundPlayers)
      .Field("multSelection", &TeamManager::multSelection);
}

// ---- GameManager -------------------------------------------------------------

void GameManager::Awake() {
  instance = this;
  ResetIndicator();
}

void GameManager::Start() {
  teamMananger1.Start(scene());
  teamMananger2.Start(scene());
}

TeamManager* GameManager::GetTeamManager(CampTeam team) {
  // There is no failure case: a team that matches neither record, None included, gets the second
  // one. The queries below rely on this and use the result without a null check.
  return teamMananger1.team == team ? &teamMananger1 : &teamMananger2;
}

const TeamManager* GameManager::GetTeamManager(CampTeam team) const {
  return teamMananger1.team == team ? &teamMananger1 : &teamMananger2;
}

TeamManager* GameManager::GetTeamManager(ControllerInputType inputType) {
  // When both records have the same input type, as with two computer teams, the first one is
  // returned. Unlike the lookup by team, this one can return null.
  if (teamMananger1.inputType == inputType) return &teamMananger1;
  if (teamMananger2.inputType == inputType) return &teamMananger2;
  return nullptr;
}

TeamManager* GameManager::GetEnemyTeamManager(CampTeam team) {
  // This mirrors GetTeamManager, so for the same argument the two give different records, even for
  // a team that matches neither.
  return team == teamMananger1.team ? &teamMananger2 : &teamMananger1;
}

const TeamManager* GameManager::GetEnemyTeamManager(CampTeam team) const {
  return team == teamMananger1.team ? &teamMananger2 : &teamMananger1;
}

std::vector<PlayerController*> GameManager::GetPlayers(CampTeam team) const { return GetTeamManager(team)->Players(); }

std::vector<PlayerController*> GameManager::GetPlayers() const {
  std::vector<PlayerController*> all = teamMananger1.Players();
  std::vector<PlayerController*> second = teamMananger2.Players();
  all.insert(all.end(), second.begin(), second.end());
  return all;
}

ControllerInputType GameManager::GetControllerType(CampTeam team) const { return GetTeamManager(team)->inputType; }
CampPlaceSide GameManager::GetTeamPlaceSide(CampTeam team) const { return GetTeamManager(team)->side; }
GameOptionMode GameManager::GetSelectionMode(CampTeam team) const { return GetTeamManager(team)->selectionMode; }
// Points into the team's record inside this component, so the pointer must not outlive the game
// manager.
const PlayerInput* GameManager::GetPlayerinput(CampTeam team) const { return &GetTeamManager(team)->playerInput; }

CampTeam GameManager::GetTeam(ControllerInputType inputType) {
  TeamManager* t = GetTeamManager(inputType);
  // None stands for a controller that drives neither team.
  return t ? t->team : CampTeam::None;
}

bool GameManager::IsIA(CampTeam team) const { return GetControllerType(team) == ControllerInputType::ControllerCPU; }
bool GameManager::IsController1(CampTeam team) const {
  return GetControllerType(team) == ControllerInputType::Controller1;
}
bool GameManager::IsController2(CampTeam team) const {
  return GetControllerType(team) == ControllerInputType::Controller2;
}
// With one person against the computer, both this and HasOnlyAI are false, so neither is the
// opposite of the other.
bool GameManager::HasTwoPlayers() const { return teamMananger1.isControllerType() && teamMananger2.isControllerType(); }
bool GameManager::HasOnlyAI() const { return !teamMananger1.isControllerType() && !teamMananger2.isControllerType(); }

PlayerController* GameManager::GetSelectedPlayer(CampTeam team) const {
  MultiSelection* s = GetTeamManager(team)->MultSelection();
  return s ? s->GetSelectedPlayer() : nullptr;
}

bool GameManager::IsSelectedPlayer(const PlayerController* player) const {
  // Without this check a null player would match a team that has nobody selected, since
  // GetSelectedPlayer returns null then.
  if (!player) return false;
  return GetSelectedPlayer(PlayerControllerExtensions::GetCampTeam(player)) == player;
}

void GameManager::SelectPlayer(PlayerController* player) {
  // A player who is already selected is not passed on, so the selector is not told the same choice
  // twice.
  if (!player || IsSelectedPlayer(player)) return;
  // The selector comes from the player's own team, so the other team's selection is not touched.
  MultiSelection* s = GetTeamManager(PlayerControllerExtensions::GetCampTeam(player))->MultSelection();
  if (s) s->SelectPlayer(player);
}

void GameManager::IndicatePlayer(PlayerController* player) {
  if (!indicator) return;
  // The object is switched on before it is given its player; ResetIndicator goes the other way,
  // clearing the player before switching the object off.
  indicator->gameObject()->SetActive(true);
  indicator->SelectPlayer(player);
}

void GameManager::ResetIndicator() {
  if (!indicator) return;
  indicator->Unselect();
  indicator->gameObject()->SetActive(false);
}

void GameManager::Reflect(engine::TypeBuilder<GameManager>& b) {
  b.Field("placesManager", &GameManager::placesManager)
      .Field("teamMananger1", &GameManager::teamMananger1)
      .Field("teamMananger2", &GameManager::teamMananger2)
      .Field("indicator", &GameManager::indicator)
      .Field("midCampTransform", &GameManager::midCampTransform)
      .Validate([](const GameManager& g, engine::LoadContext& ctx) {
        // The match cannot start without these.
        if (!g.indicator) ctx.Error("GameManager needs its \"indicator\"");
        // The selection queries cope with a missing selector by returning null or doing nothing,
        // so the gap is reported at loading, where it can be seen.
        if (!g.teamMananger1.multSelection) ctx.Error("GameManager's \"teamMananger1\" needs its \"multSelection\"");
        if (!g.teamMananger2.multSelection) ctx.Error("GameManager's \"teamMananger2\" needs its \"multSelection\"");
      });
}

}  // namespace football
