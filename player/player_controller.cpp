#include "player/player_controller.h"

#include "ai/ai_controller.h"
#include "ball/ball_controller.h"
#include "control/manual_controller.h"
#include "control/player_pad.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "match/player_team.h"
#include "platform/animation/animator.h"
#include "platform/assets/reflect.h"
#include "platform/ik/biped_ik.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "skills/player_skills.h"

namespace football {

const PlayerTeam* PlayerController::TeamRecord() const {
  return playerTeam ? playerTeam.get() : GetComponent<PlayerTeam>();
}

PlayerSkills* PlayerController::Skills() const {
  return playerSkills ? playerSkills.get() : GetComponent<PlayerSkills>();
}

void PlayerController::SetPad(PlayerPad* pad) {
  const bool released = pad_ && !pad;
  pad_ = pad;
  // Back to the team's way: the selected player of a human team by hand,
  // everybody else by the computer.
  if (released) IsIA = !(GameManager::instance && GameManager::instance->IsSelectedPlayer(this));
}

void PlayerController::Awake() {
  rigidbody = GetComponent<engine::Rigidbody>();
  agent = GetComponent<engine::NavMeshAgent>();
  animator = GetComponent<engine::Animator>();
  manualController = GetComponent<ManualController>();
  aicontroller = GetComponent<AIController>();
  playerTeam = GetComponent<PlayerTeam>();
  playerSkills = GetComponent<PlayerSkills>();
}

void PlayerController::Start() {
  startPos = transform().position();
  gravity_.Start(rigidbody.get(), animator.get());
  locomotion_.Start(this, &gravity_);
}

void PlayerController::Update() {
  if (!GameManager::isReady()) return;
  if (pad_)
    IsIA = false;
  else if (GameManagerExtensions::GetInputType(this) == ControllerInputType::ControllerCPU)
    IsIA = true;

  if (agent) agent->setEnabled(IsIA);
  if (aicontroller) aicontroller->setEnabled(IsIA);
  if (manualController) manualController->setEnabled(!IsIA);

  bool ownsBall = BallControllerExtensions::IsMyBall(this);
  locomotion_.DoAnimator(speed, dir, ownsBall, IsIA);

  if (BipedIK) {
    auto& look = BipedIK->solvers.lookAt;
    if (isOk() && !ownsBall) {
      look.target = BallController::instance->gameObject();
      look.SetLookAtWeight(1.0f);
    } else {
      look.SetLookAtWeight(0.0f);
    }
  }

  if (!isOk() || locomotion_.inStumble()) locomotion_.jump = false;

  // One player per goal goes back to its start, and lowers the flag.
  if (BallController::goal) {
    ResetPosition();
    BallController::goal = false;
  }
}

void PlayerController::FixedUpdate() { gravity_.Update(locomotion_.jump); }

void PlayerController::OnAnimatorMove() {
  if (locomotion_.started()) locomotion_.OnAnimatorMove();
}

void PlayerController::OnCollisionEnter(const engine::Collision& collision) {
  if (!isOk()) return;
  if (locomotion_.inStumble() || locomotion_.inEntry() || locomotion_.inTrack() || locomotion_.inTrip()) return;
  if (!collision.gameObject || !collision.gameObject->GetComponent<PlayerController>()) return;
  locomotion_.TriggerEntry();
}

bool PlayerController::isOk() const {
  if (!GameManager::isReady()) return !locomotion_.inTrip();
  if (GameManagerExtensions::GetInputType(this) == ControllerInputType::ControllerCPU)
    return !locomotion_.inTrip() && !locomotion_.inStumble();
  return !locomotion_.inTrip();
}

void PlayerController::SetKinematic() {
  if (animator) animator->setRootPosition(transform().position());
  if (rigidbody) rigidbody->setKinematic(true);
  if (auto* body = GetComponent<engine::Collider>()) body->setEnabled(false);
  if (FovBallTryger) FovBallTryger->setEnabled(false);
}

void PlayerController::UnsetKinematic() {
  if (auto* body = GetComponent<engine::Collider>()) body->setEnabled(true);
  if (rigidbody) rigidbody->setKinematic(false);
  if (FovBallTryger) FovBallTryger->setEnabled(true);
}

void PlayerController::ResetPosition() { transform().setPosition(startPos); }

void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& b) {
  b.Field("locomotion", &PlayerController::locomotion_)
      .Field("gravity", &PlayerController::gravity_)
      .Field("IsIA", &PlayerController::IsIA)
      .Field("FovBallTryger", &PlayerController::FovBallTryger)
      .Field("BipedIK", &PlayerController::BipedIK);
}

}  // namespace football
