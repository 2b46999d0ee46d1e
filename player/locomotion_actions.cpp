// The action commands of the locomotion: arming the move animations with
// their refusal rules, holding and releasing the trip and the hold, joining
// two players' bodies, and the agent's arrival.
#include "platform/animation/animator.h"
#include "platform/core/scene.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/rigidbody.h"
#include "player/controller_locomotion.h"
#include "player/player_controller.h"

namespace football {

// Common last step of the trigger commands. A missing animator is passed over without telling the
// caller, so a true from TriggerKick and its siblings means that their refusal rules let the move
// through.
void ControllerLocomotion::Arm(int triggerId) {
  if (!m_Animator) return;
  m_Animator->ResetTrigger(triggerId);
  m_Animator->SetTrigger(triggerId);
}

bool ControllerLocomotion::TriggerKick() {
  if (motionType == LocomotionType::soccer || motionType == LocomotionType::strafe) return false;
  if (inStumble() || inTrip()) return false;
  // Kick and pass may also start in the air; the two action moves below leave inAir out and need
  // the player idle or in walk-run.
  if (!inWalkRun() && !inIdle() && !inAir()) return false;
  Arm(m_KickId);
  return true;
}

bool ControllerLocomotion::TriggerPass() {
  // Unlike the kick, a pass is not refused while tripping.
  if (motionType == LocomotionType::soccer || motionType == LocomotionType::strafe) return false;
  if (inStumble()) return false;
  if (!inWalkRun() && !inIdle() && !inAir()) return false;
  Arm(m_PassId);
  return true;
}

bool ControllerLocomotion::TriggerActionOne() {
  if (motionType == LocomotionType::soccer || motionType == LocomotionType::strafe) return false;
  if (inStumble()) return false;
  if (!inWalkRun() && !inIdle()) return false;
  Arm(m_ActionOneId);
  return true;
}

bool ControllerLocomotion::TriggerActionTwo() {
  if (motionType == LocomotionType::soccer || motionType == LocomotionType::strafe) return false;
  if (inStumble()) return false;
  if (!inWalkRun() && !inIdle()) return false;
  Arm(m_ActionTwoId);
  return true;
}

// Refuses only a second entry on top of a running one. Motion type, trip and stumble are not
// looked at here; PlayerController::OnCollisionEnter tests the conflicting moves before it calls.
void ControllerLocomotion::TriggerEntry() {
  if (inEntry()) return;
  Arm(m_EntryId);
}

// Unlike the kick and pass, this works in every motion type, and being airborne does not stop it.
void ControllerLocomotion::TriggerStumb() {
  if (inStumble() || inPass() || inKick() || inTrack() || inTrip()) return;
  Arm(m_StumbleId);
}

// The trip is a held bool rather than a trigger, so it stays set until ResetTrip. A stumbling
// player can still be tripped, while an airborne one cannot.
void ControllerLocomotion::SetTrip() {
  if (inPass() || inKick() || inAir() || inTrip() || inTrack()) return;
  if (m_Animator) m_Animator->SetBool(m_TripId, true);
}

void ControllerLocomotion::ResetTrip() {
  if (m_Animator) m_Animator->SetBool(m_TripId, false);
}

void ControllerLocomotion::SetHoldTugAnimator() {
  if (m_Animator) m_Animator->SetBool(m_HoldTugId, true);
}

void ControllerLocomotion::ResetHoldTugAnimator() {
  if (m_Animator) m_Animator->SetBool(m_HoldTugId, false);
}

// Clears triggers only: the trip and hold bools keep their values until ResetTrip and
// ResetHoldTugAnimator.
void ControllerLocomotion::ResetTriggers() {
  if (!m_Animator) return;
  // The stumble stays armed.
  for (int id : {m_KickId, m_PassId, m_ActionOneId, m_ActionTwoId, m_EntryId}) m_Animator->ResetTrigger(id);
}

void ControllerLocomotion::JointTo(PlayerController* partner) {
  if (!partner || !m_controller) return;
  engine::GameObject* self = m_controller->gameObject();
  // An existing joint is reused, so joining a second partner redirects the same joint instead of
  // adding another.
  auto* joint = self->GetComponent<engine::FixedJoint>();
  if (!joint) joint = self->AddComponent<engine::FixedJoint>();
  joint->setConnectedBody(partner->GetComponent<engine::Rigidbody>());
  joint->setEnableCollision(false);
  // The joint treats the partner as five times heavier: the joined player follows.
  joint->setConnectedMassScale(5.0f);
  // Only this side records the link; the partner's own isJoint() does not change.
  m_jointedController = partner;
}

void ControllerLocomotion::RemoveJoint() {
  if (!m_Rigidbody) return;
  if (m_controller)
    if (auto* joint = m_controller->GetComponent<engine::FixedJoint>()) m_controller->scene().Destroy(joint);
  // The hold animation ends with the joint, although JointTo does not start it; that takes a
  // separate SetHoldTugAnimator call.
  ResetHoldTugAnimator();
  m_jointedController = nullptr;
}

bool ControllerLocomotion::IsAgentStopping() const {
  // A missing or disabled agent counts as arrived, which includes a person-driven player, whose
  // agent PlayerController::Update switches off.
  if (!m_Agent || !m_Agent->isActiveAndEnabled()) return true;
  return m_Agent->remainingDistance() <= m_Agent->stoppingDistance;
}

bool ControllerLocomotion::IsAgentDone() const {
  // While a path is still being worked out the remaining distance does not yet describe it, so the
  // answer is no, even if IsAgentStopping would say yes.
  if (m_Agent && m_Agent->pathPending()) return false;
  return IsAgentStopping();
}

}  // namespace football
