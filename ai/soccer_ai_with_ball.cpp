#include "ai/soccer_ai_with_ball.h"

#include "ai/ai_controller.h"
#include "ball/ball_controller.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "match/shooting_spot.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "player/controller_locomotion.h"
#include "player/player_animator_events.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "player/utility_extensions.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

namespace football {

namespace {
using PCE = PlayerControllerExtensions;

engine::Vec3 FlatForward(const PlayerController* p) {
  engine::Vec3 f = p->transform().forward();
  f.y = 0.0f;
  return f;
}
engine::Vec3 FlatTo(const PlayerController* p, const engine::Vec3& to) {
  engine::Vec3 d = to - p->transform().position();
  d.y = 0.0f;
  return d;
}
// The carrier re-aims at the goal at most this often, unless he arrives first.
constexpr float kGoalReaimSeconds = 1.5f;
// A presser this close is shaken off toward a random spot this far away,
// a new one at most every second unless the carrier gets there first.
constexpr float kEscapeFromPresser = 1.0f;
constexpr float kEscapeRadius = 3.5f;
constexpr float kEscapeSeconds = 1.0f;
// A mate in the way is sent to a spot about this far behind himself.
constexpr float kClearTheWay = 4.5f;
}  // namespace

SoccerAIwithBall::SoccerAIwithBall(AIController* owner, PlayerController* controller)
    : SoccerAIGeneric(owner, controller) {
  SubscribePassFinish(true);
}

SoccerAIwithBall::~SoccerAIwithBall() { SubscribePassFinish(false); }

void SoccerAIwithBall::SubscribePassFinish(bool add) {
  PlayerController* p = Player();
  PlayerAnimatorEvents* relay = p ? PCE::GetAnimatorEvents(p) : nullptr;
  if (!relay) return;
  auto handler = PlayerAnimatorEvents::EvntAnimatorArgs::Of<&SoccerAIwithBall::OnPassFinish>(this);
  if (add)
    relay->OnPassFinish += handler;
  else
    relay->OnPassFinish -= handler;
}

engine::Vec3 SoccerAIwithBall::MidCampPosition() const {
  engine::Transform* mid = GameManager::instance ? GameManager::instance->midCampTransform.get() : nullptr;
  return mid ? mid->position() : engine::Vec3(0.0f);
}

void SoccerAIwithBall::NewPossession() {
  toPass = nullptr;
  PlayerController* p = Player();
  if (engine::Transform* goal = p ? GameManagerExtensions::GetEnemyGoalPosition(p) : nullptr) {
    toGo = goal->position();
    timeToGoal = 0.0f;
  }
}

bool SoccerAIwithBall::UpdateHandleStates() {
  if (!SoccerAIGeneric::UpdateHandleStates()) return false;
  engine::NavMeshAgent* agent = Agent();
  if (!agent || !agent->isActiveAndEnabled() || !agent->isOnNavMesh()) return false;
  Handlle_NothingState();
  return true;
}

bool SoccerAIwithBall::PassReady() const {
  const SkillVar* pass = PlayerSkillsExtensions::GetSkill_BasicPass(Player());
  return pass && pass->IsReady();
}

void SoccerAIwithBall::ChoosePass(PlayerController* receiver) {
  // He stops on the spot this frame and from the next turns to the receiver.
  toPass = receiver;
  toGo = Player()->transform().position();
}

void SoccerAIwithBall::Handlle_NothingState() {
  PlayerController* p = Player();
  if (!BallControllerExtensions::IsMyBall(p)) {
    aiState = SoccerAIState::nothing;
    return;
  }
  engine::Transform* goal = GameManagerExtensions::GetEnemyGoalPosition(p);
  PlayerController* e = GameManagerExtensions::GetEnemyNear(p);
  const float dt = engine::Time::deltaTime();
  timeToDrible += dt;
  timeToGoal += dt;

  if (ClearOffTheLine() || TakeShot()) {
    toPass = nullptr;
    return;
  }
  if (toPass) {
    ContinuePass();
    Move(toGo);
    return;
  }

  ChooseMotion(e);

  PlayerController* hit = nullptr;
  bool toGoalStep = true;
  // The look-ahead reaches as far as the pass candidates unless the scene
  // gives it a reach of its own.
  const float ahead = Owner()->rules.lookAheadDistance > 0.0f ? Owner()->rules.lookAheadDistance : checkDistanceToPass;
  if (p->IsHitForwad(ahead, hit)) {
    timeToDrible = 0.0f;
    inGoalDir = false;
    toGoalStep = DecideOnWhatIsAhead(hit);
  } else {
    inGoalDir = true;
    if (e) toGoalStep = DecideInTheOpen(e);
  }

  if (toGoalStep && inGoalDir && goal && (Locomotion()->IsAgentDone() || timeToGoal >= kGoalReaimSeconds)) {
    toGo = goal->position();
    timeToGoal = 0.0f;
  }
  Move(toGo);
}

void SoccerAIwithBall::ContinuePass() {
  PlayerController* p = Player();
  motionType = LocomotionType::normal;
  toGo = toPass->transform().position();
  // Still turning toward him: facing him (the scene may let him play it
  // from farther round; the pass's start turns him the rest of the way).
  const float cone = Owner()->rules.passTurnCone;
  if (cone > 0.0f ? engine::math::Angle(FlatForward(p), FlatTo(p, toGo)) > cone : !PCE::IsLookAt(p, toGo)) return;
  const bool laneShut = Owner()->rules.passLaneAlongPass && !LaneOpen(toGo);
  if (laneShut || p->IsHitBetween(toPass.get()) || !BallControllerExtensions::IsMyBall(p)) {
    toPass = nullptr;  // somebody stepped into the lane: think again next frame
    return;
  }
  if (Owner()->TriggerPass(toPass.get())) {
    if (SkillVar* pass = PlayerSkillsExtensions::GetSkill_BasicPass(p)) pass->TriggerCooldown();
    toPass = nullptr;
  }
  // Refused (another move still plays): the same receiver next frame.
}

void SoccerAIwithBall::ChooseMotion(PlayerController* e) {
  PlayerController* p = Player();
  const bool pressed = e && UtilityExtensions::Distance(e, p) <= Owner()->rules.carrierSprintDistance &&
                       GameManagerExtensions::IsSelected(e) && p->isOk();
  if (pressed)
    SprintOnStamina();
  else
    motionType = LocomotionType::normal;
}

bool SoccerAIwithBall::DecideOnWhatIsAhead(PlayerController* hit) {
  PlayerController* p = Player();
  if (!PCE::IsMyTeaM(hit, p)) {
    if (UtilityExtensions::Distance(hit, p) <= checkDistanceToDrible) {
      // Close: round him (the spot is taken even when its lane is not free).
      if (PCE::IsLookAt(p, toGo)) GetPositionToDrible(hit, toGo);
      return false;
    }
    // Farther: pass over him when a mate is free, else keep going at the goal.
    PlayerController* r = nullptr;
    if (GetToPass(r) && !p->IsHitBetween(r) && PassReady())
      ChoosePass(r);
    else
      inGoalDir = true;
    return true;
  }
  if (PCE::IsLookAt(hit, p)) {
    // A mate facing the carrier stands in his way: off to a spot behind himself.
    const engine::Transform& t = hit->transform();
    engine::Vec3 behind = t.position() - t.forward() * kClearTheWay;
    engine::Vec3 spot = ControllerLocomotion::GetRandomNavCircle(behind, kClearTheWay);
    if (AIController* mate = PCE::GetAiControlelr(hit))
      mate->GoToPosition(spot, &BallController::instance->transform());
  }
  return true;
}

bool SoccerAIwithBall::DecideInTheOpen(PlayerController* e) {
  PlayerController* p = Player();
  PlayerController* r = nullptr;
  const bool presserIsSelected = GameManagerExtensions::IsSelected(e);
  // Away from the presser: wherever he is, or only once he is this near.
  const float pressedAt = Owner()->rules.pressedPassDistance;
  const bool pressed = presserIsSelected && (pressedAt <= 0.0f || UtilityExtensions::Distance(e, p) <= pressedAt);
  if (pressed && GetToPass(r) && PassReady()) {
    if (p->IsHitBetween(r)) return true;
    ChoosePass(r);
    inGoalDir = false;
    return false;
  }
  if (presserIsSelected && UtilityExtensions::Distance(e, p) <= kEscapeFromPresser) {
    if (timeToDrible >= kEscapeSeconds || Locomotion()->IsAgentDone()) {
      toGo = ControllerLocomotion::GetRandomNavCircle(p, kEscapeRadius);
      timeToDrible = 0.0f;
    }
    inGoalDir = false;
    return false;
  }
  return true;
}

bool SoccerAIwithBall::GetPositionToDrible(PlayerController* enemy, engine::Vec3& spot) {
  if (GetFreeHit(spot, enemy->transform().position(), true)) return true;
  PlayerController* p = Player();
  spot = ControllerLocomotion::GetRandomNavCircle(p->transform().position(), kEscapeRadius);
  return !p->IsHitBetween(spot);
}

bool SoccerAIwithBall::GetFreeHit(engine::Vec3& positionFree, const engine::Vec3& lefRightCEnter, bool inverser) {
  PlayerController* p = Player();
  float side = PCE::LeftRightDir(p, lefRightCEnter);
  if (inverser) side = -side;
  if (side == 0.0f) {
    positionFree = engine::Vec3(0.0f);
    return false;
  }
  return p->GetFreeHitLeftOrRight(checkDistanceToDrible, side, positionFree);
}

}  // namespace football
