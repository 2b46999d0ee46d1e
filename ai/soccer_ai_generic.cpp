/*
 * Carries out the part of a computer player's frame that all behaviours share. UpdateHandleStates
 * returns true when the behaviour may go on with its own logic, and false when a stumble or a
 * forced move has used up the frame. Movement makes a round trip: SetDestination tells the
 * navigation agent where to go, then SteerByAgent reads its wish back through the locomotion into
 * the player's dir and speed. Stop is the common reset and also clears the forced move, so a new
 * one is set up after it.
 */
#include "ai/soccer_ai_generic.h"

#include <cmath>

#include "ai/ai_controller.h"
#include "ball/ball_controller.h"
#include "duels/tug_of_war.h"
#include "match/game_manager_extensions.h"
#include "platform/animation/animator.h"
#include "platform/core/gameobject.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "player/controller_locomotion.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

namespace football {

SoccerAIGeneric::SoccerAIGeneric(AIController* owner_, PlayerController* controller)
    : owner(owner_), player(controller) {}

PlayerController* SoccerAIGeneric::FetchPlayer() {
  if (!player && owner) player = owner->GetComponent<PlayerController>();
  return player.get();
}

ControllerLocomotion* SoccerAIGeneric::Locomotion() const {
  // Null until the locomotion has started, which makes the shared step and the steering do
  // nothing. Stop asks the player directly instead, so it also works before that.
  PlayerController* p = player.get();
  return p && p->Locomotion()->started() ? p->Locomotion() : nullptr;
}

const PlayerInput* SoccerAIGeneric::InputPlayer() {
  if (!playerInput && FetchPlayer()) playerInput = GameManagerExtensions::GetInputs(player.get());
  return playerInput;
}

engine::NavMeshAgent* SoccerAIGeneric::Agent() {
  if (!agent && owner) agent = owner->GetComponent<engine::NavMeshAgent>();
  return agent.get();
}

float SoccerAIGeneric::Direction() {
  PlayerController* p = FetchPlayer();
  return p ? p->dir : 0.0f;
}
void SoccerAIGeneric::SetDirection(float value) {
  if (PlayerController* p = FetchPlayer()) p->dir = value;
}
float SoccerAIGeneric::Speed() {
  PlayerController* p = FetchPlayer();
  return p ? p->speed : 0.0f;
}
void SoccerAIGeneric::SetSpeed(float value) {
  if (PlayerController* p = FetchPlayer()) p->speed = value;
}

// ---- the shared step -----------------------------------------------------------------

bool SoccerAIGeneric::UpdateHandleStates() {
  ControllerLocomotion* loco = Locomotion();
  if (!loco) return false;
  PlayerController* p = player.get();
  // Pushed before the behaviour's own logic runs, so a motionType chosen there reaches the
  // locomotion on the next frame.
  loco->motionType = motionType;

  if (loco->inStumble()) {
    // A forced move is not cancelled by a stumble: its flag stays set and it goes on afterwards.
    SetDestination(p->transform().position());
    SetSpeed(0.0f);
    SetDirection(0.0f);
    return false;
  }

  if (SkillVar* stamina = PlayerSkillsExtensions::GetSkill_Stamina(p))
    stamina->mode = motionType == LocomotionType::soccer ? SkillVarMode::autoSubtract : SkillVarMode::autoRegen;
  // The hold meter fills while holding and drains otherwise.
  if (SkillVar* hold = PlayerSkillsExtensions::GetSkill_BasicActionOne(p))
    hold->mode = loco->isJoint() ? SkillVarMode::autoRegen : SkillVarMode::autoSubtract;

  // The meters above are set first, so they keep running during a forced move too.
  if (!isForcedGoTo_) return true;
  if (BallControllerExtensions::IsMyBall(p)) {
    // With the ball the carrier's own logic takes over at once.
    Stop();
    isForcedGoTo_ = false;
    return true;
  }
  SteerByAgent();
  if (engine::Transform* face = forceLoockat.get()) {
    engine::Vec3 at = face->position();
    // Levelled to the player's own height so that he turns without tilting.
    at.y = p->transform().position().y;
    p->transform().LookAt(at);
  }
  SetDestination(forceGoTo_);
  // Arrival still returns false, so the behaviour's own logic resumes on the next frame.
  if (loco->IsAgentDone()) {
    Stop();
    isForcedGoTo_ = false;
  }
  return false;
}

void SoccerAIGeneric::StopHandleStates() {
  Stop();
  if (ControllerLocomotion* loco = Locomotion()) {
    loco->ResetHoldTugAnimator();
    loco->RemoveJoint();
  }
}

void SoccerAIGeneric::ForceGoTo(const engine::Vec3& position) {
  if (isForcedGoTo_) return;
  // Has to come first: Stop clears the forced flag and resets the target to the player's own spot.
  Stop();
  isForcedGoTo_ = true;
  forceGoTo_ = position;
  SetDestination(position);
}

void SoccerAIGeneric::ForceGoTo(const engine::Vec3& position, engine::Transform* loockat) {
  if (isForcedGoTo_) return;
  engine::NavMeshAgent* a = Agent();
  if (!a || (!a->isOnNavMesh() && !a->enabled())) return;
  // Stop also returns the motion to normal, so strafe is set after it.
  Stop();
  isForcedGoTo_ = true;
  motionType = LocomotionType::strafe;
  forceGoTo_ = position;
  forceLoockat = loockat;
  SetDestination(position);
}

// ---- movement primitives ---------------------------------------------------------------

void SoccerAIGeneric::SetDestination(const engine::Vec3& position) {
  engine::NavMeshAgent* a = Agent();
  if (!a) return;
  // Standing players ask for the spot they stand on every frame, runners for
  // the same spot (or one a hair away) frame after frame: asked again, the
  // agent would search the mesh and plan a path each time. Within the
  // agent's arrival distance of the one it has, the destination stays.
  constexpr float kSameSpot = 0.05f;
  const engine::Vec3 d = a->destination() - position;
  // An offset of 0.03 on both x and z gives 0.0018, below 0.0025, and the destination stays. With
  // 0.04 on both it is 0.0032 and a new path is requested.
  if (a->hasPath() && !a->pathPending() && d.x * d.x + d.z * d.z < kSameSpot * kSameSpot && std::abs(d.y) < 0.5f)
    return;
  a->SetDestination(position);
}

void SoccerAIGeneric::SteerByAgent() {
  ControllerLocomotion* loco = Locomotion();
  if (!loco) return;
  engine::Vec2 drive = loco->GetDirectionAI();
  SetSpeed(drive.y);
  SetDirection(drive.x);
}

void SoccerAIGeneric::Move(const engine::Vec3& position) {
  SetDestination(position);
  SteerByAgent();
}

void SoccerAIGeneric::Lookat(const engine::Vec3& position) {
  PlayerController* p = FetchPlayer();
  ControllerLocomotion* loco = Locomotion();
  if (!p || !loco) return;
  // The agent is sent to the player's own spot so that it does not pull him away, and only the
  // turning part of the direction is used.
  SetDestination(p->transform().position());
  SetDirection(loco->GetDirection(position).x);
  SetSpeed(0.0f);
}

void SoccerAIGeneric::Stop() {
  PlayerController* p = FetchPlayer();
  if (!p) return;
  engine::NavMeshAgent* a = Agent();
  // Goes straight to the agent, past the same-spot shortcut in SetDestination, and only while it
  // stands on the mesh.
  if (a && a->isOnNavMesh()) a->SetDestination(p->transform().position());
  ControllerLocomotion* loco = p->Locomotion();
  loco->jump = false;
  SetSpeed(0.0f);
  SetDirection(0.0f);
  motionType = LocomotionType::normal;
  loco->ResetHoldTugAnimator();
  loco->ResetSpeedMultiples();
  ReleaseHold();
  // Zero drive alone would leave the body's velocity and an animator root that has moved away from
  // the player.
  if (engine::Rigidbody* body = p->Body()) body->setVelocity(engine::Vec3(0.0f));
  if (engine::Animator* anim = p->AnimatorOf()) anim->setRootPosition(p->transform().position());
  isForcedGoTo_ = false;
  forceGoTo_ = p->transform().position();
}

void SoccerAIGeneric::ArmActionTwoMove(bool (ControllerLocomotion::*arm)()) {
  ControllerLocomotion* loco = Locomotion();
  if (!loco) return;
  motionType = LocomotionType::normal;
  // A refused move leaves the skill ready, but the motion has already gone back to normal.
  if ((loco->*arm)())
    if (SkillVar* s = PlayerSkillsExtensions::GetSkill_BasicActionTwo(player.get())) s->TriggerCooldown();
}

void SoccerAIGeneric::SprintOnStamina() {
  // Without a stamina skill the sprint has no limit. The gap between critical and empty stops the
  // motion from flickering: if critical were 20, a sprint begun at 60 would run on through 19 down
  // to 0, and the next would wait until the meter had climbed out of the critical range.
  const SkillVar* stamina = PlayerSkillsExtensions::GetSkill_Stamina(player.get());
  if (!stamina || !stamina->IsCritical())
    motionType = LocomotionType::soccer;
  else if (stamina->CurrentValue() <= 0.0f)
    motionType = LocomotionType::normal;
  // Critical but not empty: a sprint already running goes on.
}

void SoccerAIGeneric::ReleaseHold() {
  PlayerController* p = player.get();
  if (TugOfWar* tug = p ? PlayerControllerExtensions::GetTugOfWar(p) : nullptr) tug->RemoveJoint();
}

}  // namespace football
