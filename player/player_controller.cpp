/*
 * Runs one player's frame: settles who drives him, switches on either the computer's components or
 * the manual one, then passes the drive values to the locomotion and turns the head to the ball.
 * Awake has to find the sibling components before Start hands the body and animator to gravity,
 * and gravity to the locomotion. Update can cancel the locomotion's jump flag, which FixedUpdate
 * passes on to gravity. Collisions and the animator's move callback come in separately, gated by
 * the locomotion's state.
 */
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
#include "player/player_controller_extensions.h"
#include "skills/player_skills.h"

namespace football {

// Falls back to a lookup while the reference is empty, for instance before Awake, so the result
// can still be null when the player carries no such component.
const PlayerTeam* PlayerController::TeamRecord() const {
  return playerTeam ? playerTeam.get() : GetComponent<PlayerTeam>();
}

PlayerSkills* PlayerController::Skills() const {
  return playerSkills ? playerSkills.get() : GetComponent<PlayerSkills>();
}

// Only the change from a pad to none touches IsIA; clearing an empty slot leaves it alone. Without
// a game manager the released player goes to the computer. A newly set pad takes effect in the
// next Update.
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

// Gravity is started first because the locomotion receives a pointer to it.
void PlayerController::Start() {
  startPos = transform().position();
  gravity_.Start(rigidbody.get(), animator.get());
  locomotion_.Start(this, &gravity_);
}

void PlayerController::Update() {
  // The match's manager and ball, found once for the frame's work.
  const GameManager* gm = GameManager::instance.get();
  BallController* ball = BallController::instance.get();
  // Without a manager or a ball the whole frame is skipped, so IsIA and the enabled states stay as
  // they were.
  if (!gm || !ball) return;
  if (pad_)
    IsIA = false;
  else if (IsCpuTeam(*gm))
    IsIA = true;

  // A pad outranks a computer team. On a human team without a pad IsIA keeps its last value, so
  // SetManual and SetAutomatic last there, while on a computer team they are overwritten each
  // frame.
  if (agent) agent->setEnabled(IsIA);
  if (aicontroller) aicontroller->setEnabled(IsIA);
  if (manualController) manualController->setEnabled(!IsIA);

  bool ownsBall = ball->IsMyOwner(this);
  locomotion_.DoAnimator(speed, dir, ownsBall, IsIA);

  if (BipedIK) {
    auto& look = BipedIK->solvers.lookAt;
    if (IsOkIn(*gm) && !ownsBall) {
      look.target = ball->gameObject();
      look.SetLookAtWeight(1.0f);
    } else {
      // The weight alone turns the look off; the old target stays set.
      look.SetLookAtWeight(0.0f);
    }
  }

  if (!IsOkIn(*gm) || locomotion_.inStumble()) locomotion_.jump = false;

  // One player per goal goes back to its start, and lowers the flag.
  if (bool& goal = BallController::goal; goal) {
    ResetPosition();
    goal = false;
  }
}

void PlayerController::FixedUpdate() { gravity_.Update(locomotion_.jump); }

// Start gives the locomotion its controller and gravity, so moves are passed on only once it
// reports itself started.
void PlayerController::OnAnimatorMove() {
  if (locomotion_.started()) locomotion_.OnAnimatorMove();
}

void PlayerController::OnCollisionEnter(const engine::Collision& collision) {
  if (!isOk()) return;
  // isOk lets a stumbling player of a human team through, so stumbling has to be tested again
  // here; the other states keep a tackle from starting over another move.
  if (locomotion_.inStumble() || locomotion_.inEntry() || locomotion_.inTrack() || locomotion_.inTrip()) return;
  if (!collision.gameObject || !collision.gameObject->GetComponent<PlayerController>()) return;
  locomotion_.TriggerEntry();
}

bool PlayerController::isOk() const {
  // Asked of every player many times a frame: the game manager looked up once.
  const GameManager* gm = GameManager::instance.get();
  // The team's driver can't be asked yet, so only tripping counts.
  if (!gm || !BallController::isReady()) return !locomotion_.inTrip();
  return IsOkIn(*gm);
}

bool PlayerController::IsCpuTeam(const GameManager& gm) const {
  return gm.GetControllerType(PlayerControllerExtensions::GetCampTeam(this)) == ControllerInputType::ControllerCPU;
}

// A stumbling player gives false on a computer team but true on a human one.
bool PlayerController::IsOkIn(const GameManager& gm) const {
  if (IsCpuTeam(gm)) return !locomotion_.inTrip() && !locomotion_.inStumble();
  return !locomotion_.inTrip();
}

void PlayerController::SetKinematic() {
  // The root takes the current position before the animation takes over, so it carries on from
  // where the player stands.
  if (animator) animator->setRootPosition(transform().position());
  if (rigidbody) rigidbody->setKinematic(true);
  if (auto* body = GetComponent<engine::Collider>()) body->setEnabled(false);
  if (FovBallTryger) FovBallTryger->setEnabled(false);
}

// Reverses the collider, body and trigger changes of SetKinematic; the animator's root is left as
// it is.
void PlayerController::UnsetKinematic() {
  if (auto* body = GetComponent<engine::Collider>()) body->setEnabled(true);
  if (rigidbody) rigidbody->setKinematic(false);
  if (FovBallTryger) FovBallTryger->setEnabled(true);
}

// Until Start has run, startPos is still the origin.
void PlayerController::ResetPosition() { transform().setPosition(startPos); }

void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& b) {
  b.Field("locomotion", &PlayerController::locomotion_)
      .Field("gravity", &PlayerController::gravity_)
      .Field("IsIA", &PlayerController::IsIA)
      .Field("FovBallTryger", &PlayerController::FovBallTryger)
      .Field("BipedIK", &PlayerController::BipedIK);
}

}  // namespace football
