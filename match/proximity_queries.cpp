// Who is nearest the ball, nearest a player, within reach, in a marking slot,
// and where a player's field position and the goals are.
#include <algorithm>
#include <initializer_list>
#include <limits>

#include "ball/ball_controller.h"
#include "match/camp_position.h"
#include "match/formation_shift.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "player/utility_extensions.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

namespace football {
namespace {

using List = std::vector<PlayerController*>;

// Needs a real player: the queries below pass their argument here unchecked to learn whose list to
// walk.
CampTeam TeamOf(const PlayerController* p) { return PlayerControllerExtensions::GetCampTeam(p); }

template <class Pred>
void DropIf(List& l, Pred pred) {
  // The removal keeps the remaining players in order, so the filtered lists still follow the team
  // list.
  l.erase(std::remove_if(l.begin(), l.end(), pred), l.end());
}
void DropNotAble(List& l) {
  DropIf(l, [](PlayerController* p) { return !p->isOk(); });
}
void Remove(List& l, const PlayerController* who) {
  DropIf(l, [who](PlayerController* p) { return p == who; });
}

// The able player of `teams` (in list order) that `keep` accepts with the
// smallest key; ties to the first listed. Asked by every player several
// times a frame, so it walks the team lists as they are, building none, and
// asks whether a player is able (his animation states) only of one who
// would be nearer than the best so far.
template <class Keep, class Key>
PlayerController* Nearest(std::initializer_list<const TeamManager*> teams, Keep keep, Key key) {
  // Example: keys 5, 3, 3 in list order. The first is taken; the second is nearer and replaces him
  // if able; the third then fails 3 < 3, so the tie stays with the second. Were the second not
  // able, min would still be 5 and the third would win.
  PlayerController* best = nullptr;
  float min = std::numeric_limits<float>::infinity();
  for (const TeamManager* team : teams) {
    for (const auto& ref : team->playersList()) {
      PlayerController* p = ref.get();
      if (!p) continue;
      const float k = key(p);
      // While there is no best yet the key is not compared, so the first acceptable player is
      // taken whatever his distance. The cheap distance test comes before keep and isOk, which are
      // therefore asked of few players.
      if (best && !(k < min)) continue;
      if (!keep(p) || !p->isOk()) continue;
      best = p;
      min = k;
    }
  }
  return best;
}

float BallDistance(const PlayerController* p) {
  // Reads the ball's instance directly, so a ball must exist whenever a list with players is
  // searched by this key.
  return UtilityExtensions::Distance(p->transform(), BallController::instance->transform());
}

// UtilityExtensions::Distance(p, reference), the reference's position taken once.
auto DistanceTo(const PlayerController* reference) {
  return [at = reference->transform().position()](const PlayerController* p) {
    return UtilityExtensions::Distance(p, at);
  };
}

auto Anybody() {
  return [](const PlayerController*) { return true; };
}

// Leaves out the asker by pointer. Without it he would win every search of his own list, at
// distance 0 from himself.
auto Not(const PlayerController* who) {
  return [who](const PlayerController* p) { return p != who; };
}

// A player without this skill counts as not ready, the same as one whose skill is still
// unavailable.
bool SkillTwoReady(const PlayerController* p) {
  const SkillVar* s = PlayerSkillsExtensions::GetSkill_BasicActionTwo(p);
  return s && s->IsReady();
}

}  // namespace

PlayerController* GameManager::GetPlayerNearBall(CampTeam team) const {
  // If the nearest of all players is able, he is also the nearest able one, and the cached answer
  // is final. If he is not, the cache cannot name the runner-up, so the list is searched.
  if (PlayerController* p = proximity_.NearestToBall(*this, team); p && p->isOk()) return p;
  return Nearest({GetTeamManager(team)}, Anybody(), BallDistance);
}

// Goes straight to the list: the cached ranking knows nothing of who is selected, and selection
// can change without anybody moving.
PlayerController* GameManager::GetPlayerNearBallUnselected(CampTeam team) const {
  return Nearest(
      {GetTeamManager(team)}, [this](PlayerController* p) { return !IsSelectedPlayer(p); }, BallDistance);
}

// Both conditions must hold for the same player; a nearer one whose skill is not ready is passed
// over for a farther one who is ready.
PlayerController* GameManager::GetPlayerNearBallUnselectedWithSkillTwo(CampTeam team) const {
  return Nearest(
      {GetTeamManager(team)}, [this](PlayerController* p) { return !IsSelectedPlayer(p) && SkillTwoReady(p); },
      BallDistance);
}

PlayerController* GameManager::GetPlayerNearBall(CampTeam team, CampActionAttribute campAcation) const {
  return Nearest(
      {GetTeamManager(team)},
      [campAcation](PlayerController* p) { return PlayerControllerExtensions::GetCampAction(p) == campAcation; },
      BallDistance);
}

// The shortcut holds only when the nearest player is able and does not keep goal. With a
// goalkeeper at 2 and an outfielder at 4, the cache names the goalkeeper and the search returns
// the outfielder.
PlayerController* GameManager::GetOutfielderNearBall(CampTeam team) const {
  if (PlayerController* p = proximity_.NearestToBall(*this, team);
      p && p->isOk() && !PlayerControllerExtensions::KeepsGoal(p))
    return p;
  return Nearest(
      {GetTeamManager(team)}, [](PlayerController* p) { return !PlayerControllerExtensions::KeepsGoal(p); },
      BallDistance);
}

std::vector<PlayerController*> GameManager::GetPlayersNearBall(CampTeam team, float near) const {
  List l;
  GetPlayersNearBall(team, near, l);
  return l;
}

// Clears and refills the caller's vector, so a caller can reuse its storage from call to call. The
// result is in list order, not sorted by distance: with distances 4, 2, 6 and near = 4 it holds
// the first two, the limit itself included.
void GameManager::GetPlayersNearBall(CampTeam team, float near, std::vector<PlayerController*>& out) const {
  out.clear();
  for (const auto& ref : GetTeamManager(team)->playersList()) {
    PlayerController* p = ref.get();
    if (p && BallDistance(p) <= near && p->isOk()) out.push_back(p);  // only those near enough are asked
  }
}

// The asker stands in the list being searched, so he has to be left out.
PlayerController* GameManager::GetTeamPlayerNear(const PlayerController* controller) const {
  return Nearest({GetTeamManager(TeamOf(controller))}, Not(controller), DistanceTo(controller));
}

// No exclusion is needed here, as the asker is not on the opposing list.
PlayerController* GameManager::GetEnemyPlayerNear(const PlayerController* controller) const {
  return Nearest({GetEnemyTeamManager(TeamOf(controller))}, Anybody(), DistanceTo(controller));
}

// The team may be the asker's own or the other one, so he is left out in either case.
PlayerController* GameManager::GetPlayerNear(const PlayerController* controller, CampTeam team) const {
  return Nearest({GetTeamManager(team)}, Not(controller), DistanceTo(controller));
}

PlayerController* GameManager::GetPlayerNear(const PlayerController* controller) const {
  if (PlayerController* p = proximity_.NearestTo(*this, controller); p && p->isOk()) return p;
  // Team 1's list comes first, as in the cached ranking, so equal distances are settled the same
  // way on both paths.
  return Nearest({&teamMananger1, &teamMananger2}, Not(controller), DistanceTo(controller));
}

// The team passed in is the asker's own; the slot is looked up in the opposing team. Passing the
// opponent's team would return a player of the asker's side.
PlayerController* GameManager::GetPlayerInMarcation(CampTeam campteam, CampPlaceMarcation marcation) const {
  return GetTeamManager(CampPositionExtensions::Enemy(campteam))->GetPlayerInMarcation(marcation);
}

PlayerController* GameManager::GetEnemyPlayerInMarcation(const PlayerController* player) const {
  return GetPlayerInMarcation(TeamOf(player), PlayerControllerExtensions::GetPlaceMarcation(player));
}

// Null when there is no places manager or it has no position for this side, slot and place type;
// callers must check.
engine::Transform* GameManager::GetMarcationPosition(const PlayerController* player, CampPlaceType placeType) const {
  if (!placesManager) return nullptr;
  CampPosition* m = placesManager->GetPosition(GetTeamPlaceSide(TeamOf(player)),
                                               PlayerControllerExtensions::GetPlaceMarcation(player), placeType);
  return m ? &m->transform() : nullptr;
}

// The goal marker is a reference set on the team's record and may be empty, so the result can be
// null.
engine::Transform* GameManager::GetMyTeamGoalPosition(const PlayerController* player) const {
  return GetTeamManager(TeamOf(player))->goalPosition.get();
}

engine::Transform* GameManager::GetEnemyGoalPosition(const PlayerController* player) const {
  return GetEnemyTeamManager(TeamOf(player))->goalPosition.get();
}

// ---- static forms --------------------------------------------------------------

namespace {
// The static forms need a living game manager; GetFormationShift tests the instance itself before
// coming here.
GameManager& GM() { return *GameManager::instance; }
}  // namespace

engine::Transform* GameManagerExtensions::GetMarcationPosition(const PlayerController* c, CampPlaceType t) {
  return GM().GetMarcationPosition(c, t);
}

// A disabled shift counts as none, so switching the component off puts players back on their plain
// markers.
FormationShift* GameManagerExtensions::GetFormationShift() {
  CampPositionsManager* places = GameManager::instance ? GM().PlacesManager() : nullptr;
  FormationShift* shift = places ? places->GetComponent<FormationShift>() : nullptr;
  return shift && shift->enabled() ? shift : nullptr;
}

// Attack runs away from the team's own goal along x: own goal at x = 50 gives -1, at x = -50 gives
// 1. A missing goal, or one at exactly 0, also gives 1.
float GameManagerExtensions::AttackDirection(const PlayerController* c) {
  engine::Transform* own = GetTeamGoalPosition(c);
  return own && own->position().x > 0.0f ? -1.0f : 1.0f;
}

// On false, spot is left as the caller had it. Without an enabled shift or without a ball, the
// answer is the marker's own position.
bool GameManagerExtensions::GetFieldSpot(const PlayerController* c, CampPlaceType t, engine::Vec3& spot) {
  engine::Transform* marker = GetMarcationPosition(c, t);
  if (!marker) return false;
  spot = marker->position();
  const FormationShift* shift = GetFormationShift();
  if (shift && BallController::instance)
    spot = shift->Shifted(spot, AttackDirection(c), BallController::GetPosition(), t == CampPlaceType::attack);
  return true;
}

// Measures to the marker itself, not to the shifted spot that GetFieldSpot gives. A missing marker
// counts as not being there.
bool GameManagerExtensions::InMarcation(const PlayerController* c, CampPlaceType t, float relativeDistance) {
  engine::Transform* m = GetMarcationPosition(c, t);
  return m && UtilityExtensions::Distance(c->transform(), *m) <= relativeDistance;
}

// Which marker counts depends on the ball: place type 1 while it is his team's, 0 otherwise. The
// same standing place can therefore stop counting when possession changes.
bool GameManagerExtensions::InMarcation(const PlayerController* c, float relativeDistance) {
  auto type = static_cast<CampPlaceType>(BallControllerExtensions::IsBallfromMyTeam(c) ? 1 : 0);
  return InMarcation(c, type, relativeDistance);
}

PlayerController* GameManagerExtensions::GetEnemyInMarcation(const PlayerController* c) {
  return GM().GetEnemyPlayerInMarcation(c);
}
engine::Transform* GameManagerExtensions::GetTeamGoalPosition(const PlayerController* c) {
  return GM().GetMyTeamGoalPosition(c);
}
engine::Transform* GameManagerExtensions::GetEnemyGoalPosition(const PlayerController* c) {
  return GM().GetEnemyGoalPosition(c);
}
PlayerController* GameManagerExtensions::GetEnemyNear(const PlayerController* c) { return GM().GetEnemyPlayerNear(c); }
PlayerController* GameManagerExtensions::GetPlayerNear(const PlayerController* c, CampTeam team) {
  return GM().GetPlayerNear(c, team);
}
PlayerController* GameManagerExtensions::GetPlayerNear(const PlayerController* c) { return GM().GetPlayerNear(c); }
PlayerController* GameManagerExtensions::GetTeamPlayerNear(const PlayerController* c) {
  return GM().GetTeamPlayerNear(c);
}

std::vector<PlayerController*> GameManagerExtensions::GetPlayersNear(const PlayerController* c, float maxDistance) {
  // Works on a local list, so the removals below never touch the team's own. Distance is filtered
  // before ability, leaving the costlier question for those within reach; a player at exactly
  // maxDistance stays.
  List l = GM().GetPlayers(TeamOf(c));
  Remove(l, c);
  DropIf(l, [&](PlayerController* p) { return UtilityExtensions::Distance(p, c) > maxDistance; });
  DropNotAble(l);
  return l;
}

std::vector<PlayerController*> GameManagerExtensions::GetEnemysNear(const PlayerController* c, float maxDistance) {
  // The asker is not among the opponents, so unlike GetPlayersNear there is nobody to remove
  // first.
  List l = GM().GetPlayers(CampPositionExtensions::Enemy(TeamOf(c)));
  DropIf(l, [&](PlayerController* p) { return UtilityExtensions::Distance(p, c) > maxDistance; });
  DropNotAble(l);
  return l;
}

// Stops at the first able player; an empty list, or one with only empty references, gives false.
bool GameManagerExtensions::HasPlayerOk(CampTeam team) {
  for (const auto& p : GM().GetTeamManager(team)->playersList())
    if (p && p->isOk()) return true;
  return false;
}

// True also when the team has no able player at all, so the asker is not held back by a rival who
// does not exist.
bool BallControllerExtensions::IsBallMostNear(const PlayerController* player) {
  PlayerController* n = GM().GetPlayerNearBall(TeamOf(player));
  return !n || n == player;
}

// The search skips selected players, so a selected asker gets true only when no able unselected
// teammate is found.
bool BallControllerExtensions::IsBallMostNearUnselected(const PlayerController* player) {
  PlayerController* n = GM().GetPlayerNearBallUnselected(TeamOf(player));
  return !n || n == player;
}

// An asker whose own skill is not ready gets false as long as some unselected able teammate has
// his ready.
bool BallControllerExtensions::IsBallMostNearUnselectedWithSkillTwo(const PlayerController* player) {
  PlayerController* n = GM().GetPlayerNearBallUnselectedWithSkillTwo(TeamOf(player));
  return !n || n == player;
}

// Tests distance alone, limit included, without asking whether the player is able. Needs a ball to
// exist.
bool BallControllerExtensions::IsBallNear(const PlayerController* player, float relativeDistance) {
  return UtilityExtensions::Distance(BallController::instance->transform(), player->transform()) <= relativeDistance;
}

}  // namespace football
