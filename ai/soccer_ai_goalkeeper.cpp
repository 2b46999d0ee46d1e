#include "ai/soccer_ai_goalkeeper.h"

#include <algorithm>
#include <cmath>

#include "ai/ai_controller.h"
#include "ai/soccer_ai_generic_extensions.h"
#include "ai/soccer_ai_with_ball.h"
#include "ball/ball_controller.h"
#include "match/camp_position.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "player/controller_locomotion.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "player/utility_extensions.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

namespace football {
namespace {

using engine::Vec3;
using PCE = PlayerControllerExtensions;

constexpr float kGoalHalfWidth = GameManagerExtensions::kGoalHalfWidth;
// The height he reaches up to.
constexpr float kReachHeight = 2.5f;
// He keeps at least this far in front of his line, and between 1 and 5 m
// out, a twelfth of the ball's distance from the goal.
constexpr float kLineGap = 0.8f;
constexpr float kNearest = 1.0f, kFarthest = 5.0f, kOutPerMetre = 1.0f / 12.0f;
// He comes out for a ball no nearer his line than this (the ball nearer is
// taken as it comes to him).
constexpr float kRushLineGap = 1.5f;
// A loose ball moving toward his goal at least this fast is a shot to deal with.
constexpr float kShotSpeed = 3.0f;
// A shot that will pass within the posts and this much beside them, within
// this many seconds.
constexpr float kBesidePost = 1.0f;
constexpr float kShotHorizon = 2.5f;
// His reach for a shot: a stride at once, then what he covers sideways
// (a dive) in the time he has, up to `keeperSaveReach`.
constexpr float kStride = 0.7f;
constexpr float kDiveSpeed = 3.0f;
// The ball passes him now: within this many seconds of his line, or this near.
constexpr float kPassingSeconds = 0.12f;
constexpr float kPassingDistance = 1.0f;
// He dives (the slide) for a ball this far to his side.
constexpr float kDiveBeyond = 0.8f;
// A parried ball goes out to the side at this strength.
constexpr float kParryStrength = 9.0f;
// With the ball he waits this long for his mates to move; an opponent this
// near then makes him kick it clear rather than pass.
constexpr float kHoldSeconds = 0.6f;
constexpr float kPressedDistance = 3.0f;
// He rolls the ball out to a mate nearer than this (and not right beside him)
// with no opponent within kMarked of him.
constexpr float kPassReach = 30.0f;
constexpr float kMarked = 5.0f;
// A mate within this of the line from an opposing carrier to the goal stands between them.
constexpr float kCoverWidth = 6.0f;
// He runs rather than sidesteps to a spot this far away.
constexpr float kRunBeyond = 2.5f;
constexpr float kThere = 0.4f;

Vec3 Flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}

}  // namespace

SoccerAIGoalkeeper::SoccerAIGoalkeeper(AIController* owner, PlayerController* controller)
    : SoccerAIGeneric(owner, controller) {}

const char* SoccerAIGoalkeeper::StateName(KeeperState s) {
  switch (s) {
    case KeeperState::keep: return "keep";
    case KeeperState::rushOut: return "rushOut";
    case KeeperState::save: return "save";
    case KeeperState::keeperBall: return "keeperBall";
  }
  return "keep";
}

Vec3 SoccerAIGoalkeeper::Goal() const {
  engine::Transform* g = GameManagerExtensions::GetTeamGoalPosition(Player());
  return g ? g->position() : Vec3(0.0f);
}

Vec3 SoccerAIGoalkeeper::Out() const { return Vec3(Goal().x > 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f); }

bool SoccerAIGoalkeeper::InHisBox(const Vec3& position) const {
  const Vec3 g = Goal();
  const float depth = engine::math::Dot(Flat(position - g), Out());
  return depth >= 0.0f && depth <= Owner()->rules.keeperBoxDepth &&
         std::abs(position.z - g.z) <= Owner()->rules.keeperBoxHalfWidth;
}

Vec3 SoccerAIGoalkeeper::KeepingSpot(const Vec3& ball) const {
  const Vec3 g = Goal(), out = Out();
  const Vec3 d = Flat(ball - g);
  const float distance = engine::math::Length(d);
  Vec3 dir = distance > 0.1f ? d / distance : out;
  // Never aside of his goal or behind it: at least a quarter of the way out.
  const float along = std::max(engine::math::Dot(dir, out), 0.25f);
  const Vec3 lateral = dir - out * engine::math::Dot(dir, out);
  dir = engine::math::Normalized(out * along + lateral);
  Vec3 spot = g + dir * std::clamp(kNearest + kOutPerMetre * distance, kNearest, kFarthest);
  const float depth = engine::math::Dot(spot - g, out);
  if (depth < kLineGap) spot += out * (kLineGap - depth);
  spot.z = std::clamp(spot.z, g.z - kGoalHalfWidth, g.z + kGoalHalfWidth);
  spot.y = Player()->transform().position().y;
  return spot;
}

bool SoccerAIGoalkeeper::UpdateHandleStates() {
  if (!SoccerAIGeneric::UpdateHandleStates()) return false;
  engine::NavMeshAgent* agent = Agent();
  if (!agent || !agent->isActiveAndEnabled() || !agent->isOnNavMesh()) return false;
  if (!BallController::instance || !GameManager::instance) return false;
  if (BallControllerExtensions::IsMyBall(Player())) {
    PlayTheBall();
    return true;
  }
  heldFor_ = 0.0f;
  HandOverSelection();
  if (Save() || RushOut()) return true;
  Keep();
  return true;
}

void SoccerAIGoalkeeper::HandOverSelection() {
  PlayerController* p = Player();
  const CampTeam team = PCE::GetCampTeam(p);
  if (!GameManagerExtensions::IsSelected(p) || !GameManagerExtensions::IsIA(team)) return;
  if (PlayerController* n = GameManager::instance->GetOutfielderNearBall(team)) GameManagerExtensions::SelectME(n);
}

void SoccerAIGoalkeeper::GoFacingBall(const Vec3& spot, bool hurry) {
  PlayerController* p = Player();
  const Vec3 at = p->transform().position();
  Vec3 ball = BallController::GetPosition();
  ball.y = at.y;
  const float far = engine::math::Length(Flat(spot - at));
  if (far <= kThere) {
    motionType = LocomotionType::normal;
    Lookat(ball);
    return;
  }
  if (far > kRunBeyond) {
    if (hurry)
      SprintOnStamina();
    else
      motionType = LocomotionType::normal;
  } else {
    motionType = LocomotionType::strafe;
    if (engine::math::Length(Flat(ball - at)) > 0.5f) p->transform().LookAt(ball);
  }
  Move(spot);
}

void SoccerAIGoalkeeper::Keep() {
  state_ = KeeperState::keep;
  GoFacingBall(KeepingSpot(BallController::GetPosition()), false);
}

bool SoccerAIGoalkeeper::ShotComing(Vec3& crossing, float& seconds) const {
  BallController* ball = BallController::instance.get();
  if (ball->HasMyOwner() || !ball->rigidbody) return false;
  const Vec3 v = ball->rigidbody->velocity();
  const Vec3 g = Goal(), out = Out();
  const float closing = -engine::math::Dot(Flat(v), out);  // toward his goal
  if (closing < kShotSpeed) return false;
  const Vec3 b = ball->transform().position();
  const float plane = std::max(engine::math::Dot(Flat(Player()->transform().position() - g), out), 0.3f);
  const float ballDepth = engine::math::Dot(Flat(b - g), out);
  if (ballDepth < plane - 0.5f) return false;  // past him already
  seconds = std::max(ballDepth - plane, 0.0f) / closing;
  if (seconds > kShotHorizon) return false;
  crossing = b + v * seconds;
  crossing.y = std::max(b.y + v.y * seconds - 4.9f * seconds * seconds, 0.11f);
  return std::abs(crossing.z - g.z) <= kGoalHalfWidth + kBesidePost;
}

bool SoccerAIGoalkeeper::Save() {
  Vec3 crossing;
  float seconds = 0.0f;
  if (!ShotComing(crossing, seconds)) {
    shotSender_ = nullptr;
    diving_ = false;
    return false;
  }
  BallController* ball = BallController::instance.get();
  PlayerController* p = Player();
  // A new shot (another sender, or the same one again): seen from now on.
  if (ball->LastSender() != shotSender_ || ball->SinceSent() < shotSeen_) {
    shotSender_ = ball->LastSender();
    diving_ = false;
    shotFrom_ = p->transform().position();
  }
  shotSeen_ = ball->SinceSent();
  state_ = KeeperState::save;
  const float reaction = Owner()->rules.keeperReaction;
  if (shotSeen_ < reaction) {
    GoFacingBall(KeepingSpot(ball->transform().position()), false);
    return true;
  }
  // Where he was when he saw it decides what he can reach: a stride, and what
  // he covers sideways since he reacted.
  const float reach = std::min(Owner()->rules.keeperSaveReach, kStride + kDiveSpeed * (shotSeen_ - reaction));
  const float wide = std::abs(crossing.z - shotFrom_.z);
  Vec3 to = crossing;
  to.y = p->transform().position().y;
  const Vec3 at = p->transform().position();
  if (!diving_ && std::abs(crossing.z - at.z) > kDiveBeyond && seconds < 0.45f) {
    // The dive: the slide, sideways toward where the ball will pass (never
    // toward his own goal).
    const Vec3 d = Vec3(0.0f, 0.0f, crossing.z > at.z ? 1.0f : -1.0f) + Out() * 0.3f;
    p->transform().setRotation(engine::math::LookRotation(d));
    const SkillVar* slide = PlayerSkillsExtensions::GetSkill_BasicActionTwo(p);
    if (slide && slide->IsReady()) ArmActionTwoMove(&ControllerLocomotion::TriggerActionTwo);
    diving_ = true;
  }
  if (!diving_) GoFacingBall(to, true);
  const bool passing =
      seconds <= kPassingSeconds || engine::math::Length(Flat(ball->transform().position() - at)) <= kPassingDistance;
  if (passing && wide <= reach && crossing.y <= kReachHeight) {
    const float speed = engine::math::Length(Flat(ball->rigidbody->velocity()));
    BallController::SetOwner(p);
    // He gathers it facing out of his goal: a ball held facing the net
    // would be carried in.
    if (BallControllerExtensions::IsMyBall(p)) p->transform().setRotation(engine::math::LookRotation(Out()));
    if (BallControllerExtensions::IsMyBall(p) && wide > kStride && speed > 8.0f) {
      engine::Engine* e = engine::Engine::Current();
      if (e && e->random().Value() < Owner()->rules.keeperParryShare) {
        // Pushed away to the side it came, out of the goal's way.
        const float side = crossing.z >= Goal().z ? 1.0f : -1.0f;
        p->transform().setRotation(engine::math::LookRotation(Out() + Vec3(0.0f, 0.0f, 1.6f * side)));
        BallController::SetPass(kParryStrength);
      }
    }
  }
  return true;
}

bool SoccerAIGoalkeeper::RushOut() {
  PlayerController* p = Player();
  const Vec3 b = BallController::GetPosition();
  if (!InHisBox(b)) return false;
  const CampTeam team = PCE::GetCampTeam(p), enemy = CampPositionExtensions::Enemy(team);
  PlayerController* owner = BallController::GetOwner();
  const float mine = UtilityExtensions::Distance(p, b);
  bool go = false;
  if (!owner) {
    // A loose ball he gets to first.
    PlayerController* rival = GameManager::instance->GetPlayerNearBall(enemy);
    go = !rival || mine <= UtilityExtensions::Distance(rival, b) + 1.0f;
  } else if (PCE::GetCampTeam(owner) != team) {
    // A carrier through alone: none of the keeper's mates near the line from him to the goal.
    const Vec3 from = owner->transform().position(), g = Goal();
    const Vec3 line = Flat(g - from);
    const float length = engine::math::Length(line);
    go = true;
    for (PlayerController* m : GameManagerExtensions::GetPlayers(team)) {
      if (m == p || !m->isOk() || length < 0.1f) continue;
      const Vec3 rel = Flat(m->transform().position() - from);
      const float t = engine::math::Dot(rel, line) / (length * length);
      if (t <= 0.0f || t >= 1.0f) continue;
      if (engine::math::Length(rel - line * t) <= kCoverWidth) {
        go = false;
        break;
      }
    }
  }
  if (!go) return false;
  state_ = KeeperState::rushOut;
  // Never beyond his box.
  const Vec3 g = Goal(), out = Out();
  Vec3 to = b;
  const float depth = engine::math::Dot(Flat(to - g), out);
  if (depth > Owner()->rules.keeperBoxDepth) to -= out * (depth - Owner()->rules.keeperBoxDepth);
  // Nor onto his line at a sprint: he ran on into his own net.
  if (depth < kRushLineGap) to += out * (kRushLineGap - depth);
  to.y = p->transform().position().y;
  // A sprint only when it is far: near his line he would run on over it.
  if (engine::math::Length(Flat(to - p->transform().position())) > kRunBeyond * 2.0f)
    SprintOnStamina();
  else
    motionType = LocomotionType::normal;
  Move(to);
  return true;
}

void SoccerAIGoalkeeper::PlayTheBall() {
  PlayerController* p = Player();
  if (state_ != KeeperState::keeperBall) {
    // However he came to have it (a save, a back pass), he turns out of his goal.
    p->transform().setRotation(engine::math::LookRotation(Out()));
  }
  state_ = KeeperState::keeperBall;
  heldFor_ += engine::Time::deltaTime();
  motionType = LocomotionType::normal;
  SetDestination(p->transform().position());
  SetSpeed(0.0f);
  SetDirection(0.0f);
  // The ball in his hands inside his box: nobody takes it off him.
  if (InHisBox(p->transform().position())) BallController::instance->SetBallProtectedTo(p);
  PlayerController* near = GameManagerExtensions::GetEnemyNear(p);
  const bool pressed = near && UtilityExtensions::Distance(near, p) <= kPressedDistance;
  if (heldFor_ < kHoldSeconds) return;
  if (p->Locomotion()->inPass()) return;  // the pass is on its way
  if (pressed) {
    Clear(near);
    return;
  }
  // The nearest free mate, with nobody in the ball's way: rolled out to him.
  if (PlayerController* to = FreeMate()) {
    const Vec3 d = Flat(to->transform().position() - p->transform().position());
    if (engine::math::Length(d) > 0.1f) p->transform().setRotation(engine::math::LookRotation(d));
    Owner()->TriggerPass(to);
    return;
  }
  Clear(near);
}

PlayerController* SoccerAIGoalkeeper::FreeMate() {
  PlayerController* p = Player();
  auto* carrier = SoccerAIGenericExtensions::ToWithBall(Owner()->AIWithBall.get());
  if (!carrier) return nullptr;
  const CampTeam team = PCE::GetCampTeam(p), enemy = CampPositionExtensions::Enemy(team);
  PlayerController* best = nullptr;
  float bestDistance = kPassReach;
  for (PlayerController* m : GameManagerExtensions::GetPlayers(team)) {
    // Not a person's player: he may be running anywhere.
    if (m == p || !m->isOk() || PCE::KeepsGoal(m) || !m->IsIA) continue;
    const float d = UtilityExtensions::Distance(m, p);
    if (d >= bestDistance || d < 5.0f) continue;
    // Free: no opponent near him, and nobody in the ball's way.
    PlayerController* marker = GameManager::instance->GetPlayerNear(m, enemy);
    if (marker && UtilityExtensions::Distance(marker, m) < kMarked) continue;
    if (!carrier->LaneOpen(m->transform().position())) continue;
    best = m;
    bestDistance = d;
  }
  return best;
}

void SoccerAIGoalkeeper::Clear(const PlayerController* near) {
  // Upfield, a little toward the side away from the nearest opponent.
  PlayerController* p = Player();
  const float side = near && near->transform().position().z > p->transform().position().z ? -0.35f : 0.35f;
  p->transform().setRotation(engine::math::LookRotation(Out() + Vec3(0.0f, 0.0f, side)));
  BallController::instance->SetBallDesprotectTo(p);
  Owner()->EvLongKickOk();
}

}  // namespace football
