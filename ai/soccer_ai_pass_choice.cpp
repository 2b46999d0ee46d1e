// Whom a computer carrier passes to. Only mates near the ball with a free lane
// and able to take it count; a forward is preferred (the farthest one, to play
// the ball up), then a midfielder (the nearest, the safe ball), and failing
// both whoever stands nearest the opponents' goal.
#include <algorithm>
#include <limits>

#include "ai/ai_controller.h"
#include "ai/soccer_ai_with_ball.h"
#include "ball/ball_controller.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "player/controller_locomotion.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "player/utility_extensions.h"

namespace football {
namespace {

// Closer than this a pass is no pass.
constexpr float kTooClose = 3.5f;

// The candidate with the smallest (or, with `largest`, the greatest) key among
// those of `role` (all when `role` is none); ties to the first listed. The key
// is computed the same way for the extreme and for the match.
template <class Key>
PlayerController* Extreme(const std::vector<PlayerController*>& list, const CampActionAttribute* role, bool largest,
                          Key key) {
  auto counts = [role](const PlayerController* c) {
    return !role || PlayerControllerExtensions::GetCampAction(c) == *role;
  };
  float best = largest ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  bool any = false;
  for (PlayerController* c : list) {
    if (!counts(c)) continue;
    best = largest ? std::max(best, key(c)) : std::min(best, key(c));
    any = true;
  }
  if (!any) return nullptr;
  for (PlayerController* c : list)
    if (counts(c) && key(c) == best) return c;
  return nullptr;
}

}  // namespace

bool SoccerAIwithBall::GetToPass(PlayerController*& playerPassed) {
  playerPassed = nullptr;
  PlayerController* carrier = Player();
  if (!carrier || !GameManager::instance) return false;
  GameManager::instance->GetPlayersNearBall(PlayerControllerExtensions::GetCampTeam(carrier), checkDistanceToPass,
                                            candidates_);
  PlayerController* lastOwner = BallController::GetLastOwner();
  const bool alongPass = Owner() && Owner()->rules.passLaneAlongPass;
  auto unfit = [&](PlayerController* c) {
    // The cheap tests first: the lane tests are a box cast and a walk over the opponents.
    if (c == carrier || c == lastOwner || !c->isOk()) return true;
    const ControllerLocomotion* loco = c->Locomotion();
    if (loco->inTrack() || loco->inAir()) return true;
    if (UtilityExtensions::Distance(c, carrier) <= kTooClose) return true;
    if (alongPass && !LaneOpen(c->transform().position())) return true;
    return c->IsHitBetween(carrier);
  };
  candidates_.erase(std::remove_if(candidates_.begin(), candidates_.end(), unfit), candidates_.end());
  if (candidates_.empty()) return false;

  auto fromCarrier = [carrier](const PlayerController* c) { return UtilityExtensions::Distance(c, carrier); };
  const CampActionAttribute attack = CampActionAttribute::attack, middle = CampActionAttribute::middle;
  if (PlayerController* forward = Extreme(candidates_, &attack, true, fromCarrier)) {
    playerPassed = forward;
  } else if (PlayerController* mid = Extreme(candidates_, &middle, false, fromCarrier)) {
    playerPassed = mid;
  } else {
    engine::Transform* goal = GameManagerExtensions::GetEnemyGoalPosition(carrier);
    const engine::Vec3 at = goal ? goal->position() : engine::Vec3(0.0f);
    playerPassed = Extreme(candidates_, nullptr, false,
                           [at](const PlayerController* c) { return UtilityExtensions::Distance(c, at); });
  }
  return playerPassed != nullptr;
}

}  // namespace football
