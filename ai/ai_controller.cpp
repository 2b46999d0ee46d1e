#include "ai/ai_controller.h"

#include "ai/soccer_ai_generic.h"
#include "ai/soccer_ai_generic_extensions.h"
#include "ai/soccer_ai_goalkeeper.h"
#include "ai/soccer_ai_selected.h"
#include "ai/soccer_ai_unselected.h"
#include "ai/soccer_ai_with_ball.h"
#include "ball/ball_controller.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "match/shooting_spot.h"
#include "platform/assets/reflect.h"
#include "platform/core/gameobject.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "player/controller_locomotion.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "player/utility_extensions.h"

namespace football {

namespace {
// The speeds of the agent in every motion but the sprint: the drive values
// stay within the animation's 0..1 range.
constexpr float kWalkAgentSpeed = 1.0f;
constexpr float kWalkAgentAngularSpeed = 1.0f;
constexpr float kWalkAgentAcceleration = 8.0f;
// A receiver reaches for a pass no higher than this.
constexpr float kReceiveHeight = 1.0f;
}  // namespace

AIController::AIController() = default;
AIController::~AIController() = default;

void AIController::Awake() {
  player = GetComponent<PlayerController>();
  agent = GetComponent<engine::NavMeshAgent>();
  // The agent never turns the body: root motion does.
  if (agent) agent->updateRotation = false;
  AIUnselected = std::make_unique<SoccerAIUnSelected>(this, player.get());
  AISelected = std::make_unique<SoccerAISelected>(this, player.get());
  AIWithBall = std::make_unique<SoccerAIwithBall>(this, player.get());
  AIGoalkeeper = std::make_unique<SoccerAIGoalkeeper>(this, player.get());
  if (agent) {
    nvSpeed = agent->speed;
    nvAngularSpeed = agent->angularSpeed;
    nvAceleration = agent->acceleration;
  }
  SelectedAIState = AIUnselected.get();
}

void AIController::OnEnable() {
  SelectedAIState = AIUnselected.get();
  if (SelectedAIState) SelectedAIState->StopHandleStates();
  SignEvents();
}

void AIController::OnDisable() {
  UnsignEvents();
  // Whoever drives the player next starts him from a standstill, not with
  // the computer's last drive.
  setSpeed(0.0f);
  setDirection(0.0f);
}

void AIController::OnDestroy() {
  UnsignEvents();
  // The carrier behaviour unsubscribes from the relay as it goes.
  AIWithBall.reset();
}

ControllerLocomotion* AIController::locomotion() const { return player ? player->Locomotion() : nullptr; }
float AIController::direction() const { return player ? player->dir : 0.0f; }
void AIController::setDirection(float value) {
  if (player) player->dir = value;
}
float AIController::speed() const { return player ? player->speed : 0.0f; }
void AIController::setSpeed(float value) {
  if (player) player->speed = value;
}

const char* AIController::StateName() const {
  const ControllerLocomotion* loco = locomotion();
  if (loco && loco->started() && (loco->inTrip())) return "down";
  if (loco && loco->started() && loco->inStumble()) return "stumble";
  if (waitingToPass) return "receive";
  if (SelectedAIState && SelectedAIState == AIGoalkeeper.get())
    return SoccerAIGoalkeeper::StateName(static_cast<SoccerAIGoalkeeper*>(AIGoalkeeper.get())->State());
  if (SelectedAIState && SelectedAIState->isForcedGoTo()) return "clearWay";
  if (SelectedAIState == AIWithBall.get())
    return SoccerAIGenericExtensions::ToWithBall(AIWithBall.get())->ToPass() ? "pass" : "carry";
  if (SelectedAIState == AISelected.get()) return "press";
  switch (SoccerAIGenericExtensions::ToUnSelected(AIUnselected.get())->AiState()) {
    case SoccerAIState::goToDefaultPosition: return "toSpot";
    case SoccerAIState::followBall: return "chase";
    case SoccerAIState::helpTug: return "helpTug";
    default: return "stand";
  }
}

// ---- each frame -------------------------------------------------------------------------

void AIController::Update() {
  if (!agent || !player || !GameManager::isReady()) return;
  UpdateNavMeshAgent();
  ControllerLocomotion* loco = player->Locomotion();
  if (loco->inSoccer())
    loco->SetSpeedMultiplies(ControllerLocomotion::kSprintSpeedMultiplier);
  else
    loco->ResetSpeedMultiples();
  if (!waitingToPass)
    UpdateAiStates();
  else
    RunWaitingToReceive();
  // Where he stands for the next entry into the shooting spot he attacks.
  if (!rules.shootFromSpot) {
    engine::Transform* goal = GameManagerExtensions::GetEnemyGoalPosition(player.get());
    if (!spot_ && goal) spot_ = ShootingSpot::InFrontOf(scene(), goal);
    inSpotBefore_ = spot_ && spot_->Contains(player->transform().position());
  }
}

void AIController::RunWaitingToReceive() {
  ControllerLocomotion* loco = player->Locomotion();
  loco->motionType = LocomotionType::strafe;
  BallController* b = BallController::instance.get();
  const engine::Vec3 at = player->transform().position();
  engine::Vec3 ball = b->transform().position();
  ball.y = at.y;
  engine::Vec3 to = ball;
  if (rules.meetThePass && b->rigidbody && !b->HasMyOwner()) {
    // To the ball's way, where it will pass nearest him, rather than after it.
    engine::Vec3 v = b->rigidbody->velocity();
    v.y = 0.0f;
    const float speed = engine::math::Length(v);
    if (speed > 1.0f) {
      const engine::Vec3 dir = v / speed;
      const float along = engine::math::Dot(at - ball, dir);
      if (along > 0.0f) to = ball + dir * along;
    }
  }
  agent->SetDestination(to);
  player->transform().LookAt(ball);
  engine::Vec2 drive = loco->GetDirectionAI();
  player->dir = drive.x;
  player->speed = drive.y;
  // A ball that comes within his reach, low enough for a foot, is his.
  if (rules.receiveReach > 0.0f && !b->HasMyOwner() && b->transform().position().y <= kReceiveHeight &&
      UtilityExtensions::Distance(player.get(), b->transform().position()) <= rules.receiveReach)
    BallController::SetOwner(player.get());
}

void AIController::UpdateNavMeshAgent() {
  if (locomotion()->inSoccer()) {
    agent->speed = nvSpeed;
    agent->angularSpeed = nvAngularSpeed;
    agent->acceleration = nvAceleration;
  } else {
    agent->speed = kWalkAgentSpeed;
    agent->angularSpeed = kWalkAgentAngularSpeed;
    agent->acceleration = kWalkAgentAcceleration;
  }
}

void AIController::Activate(SoccerAIGeneric* behaviour) {
  if (SelectedAIState == behaviour) return;
  if (SelectedAIState) SelectedAIState->StopHandleStates();
  SelectedAIState = behaviour;
}

void AIController::UpdateAiStates() {
  if (goalkeeper) {
    // The keeper keeps goal whether he has the ball or not.
    Activate(AIGoalkeeper.get());
  } else if (BallControllerExtensions::IsMyBall(player.get())) {
    Activate(AIWithBall.get());
    SoccerAIwithBall* carrier = SoccerAIGenericExtensions::ToWithBall(AIWithBall.get());
    carrier->checkTimeToDrible = timeTodrible;
    carrier->checkDistanceToDrible = distanceToDrible;
    carrier->checkDistanceToPass = distanceToPass;
  } else if (GameManagerExtensions::IsSelected(player.get())) {
    Activate(AISelected.get());
  } else {
    Activate(AIUnselected.get());
  }
  SelectedAIState->UpdateHandleStates();
}

// ---- what other parts call ------------------------------------------------------------------

bool AIController::TriggerPass(PlayerController* toPlayer) {
  if (!player || !player->Locomotion()->TriggerPass()) return false;
  AiToPass = toPlayer ? PlayerControllerExtensions::GetAiControlelr(toPlayer) : nullptr;
  return true;
}

void AIController::WaitPass() {
  waitingToPass = true;
  if (SelectedAIState) SelectedAIState->StopHandleStates();
}

void AIController::GoToPosition(const engine::Vec3& position) {
  if (SelectedAIState) SelectedAIState->ForceGoTo(position);
}

void AIController::GoToPosition(const engine::Vec3& position, engine::Transform* loockat) {
  if (SelectedAIState) SelectedAIState->ForceGoTo(position, loockat);
}

// ---- ball events -----------------------------------------------------------------------------

void AIController::OnBallSetOwner(PlayerController* owner, PlayerController* lasOwner) {
  if (owner && owner == player.get()) {
    // A receiver chosen for a pass that never left (the ball was lost before
    // the carrier faced him, or the move was cut short) belongs to an earlier
    // possession: passed to now, wherever he stands, at twice that distance,
    // the ball would fly off the pitch. So does the spot he was running to.
    // A new possession starts afresh, at the opponents' goal.
    AiToPass = nullptr;
    SoccerAIGenericExtensions::ToWithBall(AIWithBall.get())->NewPossession();
    // A computer player off the mesh takes the ball without a tackle and keeps waiting.
    if (player->IsIA && (!agent || !agent->isOnNavMesh())) return;
    if (lasOwner && UtilityExtensions::Distance(lasOwner, player.get()) <= distanceToEntry)
      player->Locomotion()->TriggerEntry();
  }
  waitingToPass = false;
}

void AIController::OnBallRemoveOwner(PlayerController* /*lasOwner*/) {}

void AIController::OnTriggerEnter(engine::Collider* other) {
  // A shooting spot: a carrier running into it shoots at once, unless the
  // carrier's own shot rule decides when he shoots.
  if (other && other->gameObject()->CompareTag("DD") && !rules.shootFromSpot) KickOnSpotEntry(other);
}

void AIController::KickOnSpotEntry(engine::Collider* volume) {
  if (const ShootingSpot* spot = volume->GetComponent<ShootingSpot>()) {
    // Only at the goal he attacks: a defender who took the ball in front of
    // his own goal kicked it into his own net.
    if (spot->goal.get() != GameManagerExtensions::GetEnemyGoalPosition(player.get())) return;
    // A volume is told again whenever his colliders come back on after a
    // move: he stood inside it already, so this is no entry.
    if (inSpotBefore_) return;
  }
  EvLongKickOk();
}

void AIController::Reflect(engine::TypeBuilder<AIController>& b) {
  b.Field("distanceToEntry", &AIController::distanceToEntry)
      .Field("distanceToDrop", &AIController::distanceToDrop)
      .Field("distanceToDrible", &AIController::distanceToDrible)
      .Field("distanceToPass", &AIController::distanceToPass)
      .Field("timeTodrible", &AIController::timeTodrible)
      .Field("FovBallTryger", &AIController::FovBallTryger)
      .Field("goalkeeper", &AIController::goalkeeper)
      .Field("rules", &AIController::rules);
}

void AIRules::Reflect(engine::TypeBuilder<AIRules>& b) {
  b.Field("shootFromSpot", &AIRules::shootFromSpot)
      .Field("shotCone", &AIRules::shotCone)
      .Field("shotPostMargin", &AIRules::shotPostMargin)
      .Field("shotSpread", &AIRules::shotSpread)
      .Field("longShotDistance", &AIRules::longShotDistance)
      .Field("longShotChance", &AIRules::longShotChance)
      .Field("keeperSaveReach", &AIRules::keeperSaveReach)
      .Field("keeperReaction", &AIRules::keeperReaction)
      .Field("keeperParryShare", &AIRules::keeperParryShare)
      .Field("keeperBoxDepth", &AIRules::keeperBoxDepth)
      .Field("keeperBoxHalfWidth", &AIRules::keeperBoxHalfWidth)
      .Field("lookAheadDistance", &AIRules::lookAheadDistance)
      .Field("carrierSprintDistance", &AIRules::carrierSprintDistance)
      .Field("pressedPassDistance", &AIRules::pressedPassDistance)
      .Field("passTurnCone", &AIRules::passTurnCone)
      .Field("passLaneAlongPass", &AIRules::passLaneAlongPass)
      .Field("passLaneWidth", &AIRules::passLaneWidth)
      .Field("passLeadSeconds", &AIRules::passLeadSeconds)
      .Field("passStrengthMax", &AIRules::passStrengthMax)
      .Field("passError", &AIRules::passError)
      .Field("keepPhaseWhenLoose", &AIRules::keepPhaseWhenLoose)
      .Field("meetThePass", &AIRules::meetThePass)
      .Field("receiveReach", &AIRules::receiveReach)
      .Field("pressSprintDistance", &AIRules::pressSprintDistance)
      .Field("pressReaction", &AIRules::pressReaction)
      .Field("pressTackles", &AIRules::pressTackles)
      .Field("pressStandOff", &AIRules::pressStandOff)
      .Field("touchTackles", &AIRules::touchTackles)
      .Field("letFastBallsBy", &AIRules::letFastBallsBy);
}

}  // namespace football
