// When a computer carrier shoots, and where he aims. With the ball in the
// shooting spot in front of the goal he attacks (however he came to have it
// there) he turns to the goal and shoots once he faces it within the cone;
// from farther out, up to the long-shot distance, he shoots now and then
// when he already faces the goal and no opponent but the keeper stands in
// the ball's way. He aims inside the post on the side away from the keeper,
// the shot turned by the spread of his level of play.
#include <algorithm>
#include <cmath>

#include "ai/ai_controller.h"
#include "ai/soccer_ai_with_ball.h"
#include "ball/ball_controller.h"
#include "match/camp_position.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "match/shooting_spot.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "player/controller_locomotion.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"

namespace football {
namespace {

using engine::Vec3;
using PCE = PlayerControllerExtensions;

constexpr float kGoalHalfWidth = GameManagerExtensions::kGoalHalfWidth;
// A keeper this near the middle of his goal leaves both sides alike: the
// shooter takes the far post.
constexpr float kCentred = 0.25f;
// Close in (this near the goal line) facing the goal means a way ahead that
// crosses the goal mouth this far inside a post: there the post he aims at
// lies wide of any cone.
constexpr float kCloseIn = 6.0f;
constexpr float kOnTheLine = 1.5f;
constexpr float kInsidePost = 0.3f;
// A carrier this near his own goal line, in front of the goal, clears the ball.
constexpr float kOwnLine = 3.0f;
// The lane's width grows by this much for each metre along it (an opponent
// farther away has longer to get across).
constexpr float kLaneGrowth = 0.1f;

Vec3 Flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}

float Random01() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->random().Value() : 0.5f;
}

}  // namespace

bool SoccerAIwithBall::LaneOpen(const Vec3& to, bool butKeepers) const {
  const PlayerController* p = Player();
  const AIController* ai = Owner();
  if (!p || !GameManager::instance) return true;
  const Vec3 from = Flat(p->transform().position());
  const Vec3 line = Flat(to) - from;
  const float length = engine::math::Length(line);
  if (length < 0.1f) return true;
  const Vec3 dir = line / length;
  const float width = ai ? ai->rules.passLaneWidth : 1.0f;
  const CampTeam enemy = CampPositionExtensions::Enemy(PCE::GetCampTeam(p));
  const TeamManager* opponents = GameManager::instance->GetTeamManager(enemy);
  if (!opponents) return true;
  for (const auto& ref : opponents->playersList()) {
    const PlayerController* e = ref.get();
    if (!e || !e->isOk() || (butKeepers && PCE::KeepsGoal(e))) continue;
    const Vec3 rel = Flat(e->transform().position()) - from;
    const float along = engine::math::Dot(rel, dir);
    if (along <= 0.0f || along >= length) continue;
    if (engine::math::Length(rel - dir * along) <= width + kLaneGrowth * along) return false;
  }
  return true;
}

Vec3 SoccerAIwithBall::ShotAim(const Vec3& goal) const {
  const PlayerController* p = Player();
  const CampTeam team = PCE::GetCampTeam(p);
  const PlayerController* keeper =
      GameManager::instance ? GameManager::instance->GetPlayerInMarcation(team, CampPlaceMarcation::marcation_0)
                            : nullptr;
  const float off = (keeper ? keeper->transform().position().z : goal.z) - goal.z;
  float side;
  if (off > kCentred)
    side = -1.0f;
  else if (off < -kCentred)
    side = 1.0f;
  else
    side = p->transform().position().z > goal.z ? -1.0f : 1.0f;  // the far post
  // Close in, nearer the middle: the aim stays within 45 degrees of the goal's middle.
  const float out = std::abs(goal.x - p->transform().position().x);
  const float inside = std::min(std::max(kGoalHalfWidth - Owner()->rules.shotPostMargin, 0.0f), out);
  return Vec3(goal.x, p->transform().position().y, goal.z + side * inside);
}

bool SoccerAIwithBall::ClearOffTheLine() {
  AIController* ai = Owner();
  PlayerController* p = Player();
  if (!ai || !ai->rules.shootFromSpot || !p->isOk()) return false;
  engine::Transform* own = GameManagerExtensions::GetTeamGoalPosition(p);
  if (!own) return false;
  const Vec3 at = p->transform().position(), g = own->position();
  if (std::abs(at.x - g.x) > kOwnLine || std::abs(at.z - g.z) > kGoalHalfWidth + 1.0f) return false;
  const Vec3 out(g.x > 0.0f ? -1.0f : 1.0f, 0.0f, at.z >= g.z ? 0.5f : -0.5f);
  p->transform().setRotation(engine::math::LookRotation(out));
  ai->EvLongKickOk();
  return true;
}

bool SoccerAIwithBall::TakeShot() {
  AIController* ai = Owner();
  PlayerController* p = Player();
  if (!ai || !ai->rules.shootFromSpot || !p->isOk() || !GameManager::instance) return false;
  engine::Transform* goalMarker = GameManagerExtensions::GetEnemyGoalPosition(p);
  if (!goalMarker) return false;
  if (!spotLooked_) {
    spotLooked_ = true;
    spot_ = ShootingSpot::InFrontOf(p->scene(), goalMarker);
  }
  const Vec3 at = p->transform().position(), goal = goalMarker->position();
  const Vec3 aim = ShotAim(goal);
  const Vec3 forward = Flat(p->transform().forward());
  const float off = engine::math::Angle(forward, Flat(aim - at));
  // Facing the goal: within the cone of his aim, or (close in, where the
  // posts lie wide of it) his way ahead crosses the goal mouth.
  bool facing = off <= ai->rules.shotCone;
  const float along = goal.x - at.x;
  if (!facing && std::abs(along) <= kCloseIn && std::abs(forward.x) > 1e-3f && along / forward.x > 0.0f) {
    const float z = at.z + forward.z * (along / forward.x);
    facing = std::abs(z - goal.z) <= kGoalHalfWidth - kInsidePost;
  }
  const bool inSpot = spot_ && spot_->Contains(at);
  if (!inSpot) {
    // From farther out: facing the goal, the way clear, now and then.
    if (ai->rules.longShotDistance <= 0.0f || !facing) return false;
    if (engine::math::Length(Flat(goal - at)) > ai->rules.longShotDistance) return false;
    if (Random01() >= ai->rules.longShotChance * engine::Time::deltaTime()) return false;
    if (!LaneOpen(aim, true)) return false;
  } else if (!facing) {
    // In the spot but turned away: he turns to the goal where he stands
    // (running at the aim he carried the ball into the net), then shoots.
    motionType = LocomotionType::normal;
    toGo = at;
    Lookat(aim);
    return true;
  }
  // At the aim (from where the ball is), or as far round toward it as the
  // cone goes; then the spread.
  Vec3 dir = Flat(aim - BallController::GetPosition());
  if (off > ai->rules.shotCone && engine::math::Length(forward) > 1e-3f) {
    const float turn = engine::math::Cross(forward, dir).y >= 0.0f ? ai->rules.shotCone : -ai->rules.shotCone;
    dir = engine::math::AngleAxis(turn, engine::math::kUp) * forward;
  }
  const float spread = (2.0f * Random01() - 1.0f) * ai->rules.shotSpread;
  dir = engine::math::AngleAxis(spread, engine::math::kUp) * dir;
  // On the goal line, in the mouth: straight in.
  if (std::abs(along) < kOnTheLine && std::abs(at.z - goal.z) < kGoalHalfWidth)
    dir = Vec3(along > 0.0f ? 1.0f : -1.0f, 0, 0);
  if (engine::math::Length(dir) > 1e-3f) p->transform().setRotation(engine::math::LookRotation(dir));
  ai->EvLongKickOk();
  return true;
}

}  // namespace football
