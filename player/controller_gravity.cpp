/*
 * Each step casts a short ray downward to decide whether the body stands on something, then runs
 * the grounded or the airborne handling on that answer. Both branches steer the next test through
 * groundCheckDistance, which is shortened at take-off and regains its starting length once the
 * body falls. ControllerLocomotion reads the resulting ground flag and normal.
 */
#include "player/controller_gravity.h"

#include "platform/animation/animator.h"
#include "platform/assets/reflect.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"

namespace football {

void ControllerGravity::Start(engine::Rigidbody* body, engine::Animator* anim) {
  rigidbody = body;
  animator = anim;
  // Kept because jumping overwrites groundCheckDistance; calling Start in mid-jump would record a
  // shortened ray.
  m_OrigGroundCheckDistance = groundCheckDistance;
  if (body)
    if (auto* capsule = body->gameObject()->GetComponent<engine::CapsuleCollider>()) defaultHeifht = capsule->height();
}

void ControllerGravity::Update(bool jump) {
  UpdateGroundStatus();
  if (m_IsGrounded)
    HandleGroundedMovement(jump);
  else
    HandleAirborneMovement();
}

void ControllerGravity::UpdateGroundStatus() {
  if (!rigidbody) return;
  engine::Transform& t = rigidbody->transform();
  engine::Vec3 p = t.position();
  if (p.y < 0.0f) {
    p.y = 0.0f;
    t.setPosition(p);
  }
  engine::RaycastHit hit;
  bool found = engine::Physics::Raycast(p + engine::math::kUp * 0.1f, -engine::math::kUp, hit, groundCheckDistance);
  if (found) {
    m_GroundNormal = hit.normal;
    m_IsGrounded = true;
    if (animator) animator->setApplyRootMotion(true);
    auto* agent = rigidbody->gameObject()->GetComponent<engine::NavMeshAgent>();
    auto* player = rigidbody->gameObject()->GetComponent<PlayerController>();
    // Gives back the position control that take-off took from the agent, for players with IsIA set
    // only.
    if (agent && player && player->IsIA) agent->updatePosition = true;
  } else {
    m_IsGrounded = false;
    m_GroundNormal = engine::math::kUp;
    if (animator) animator->setApplyRootMotion(false);
  }
}

void ControllerGravity::HandleGroundedMovement(bool jump) {
  SetCapsuleHeight(defaultHeifht);
  if (!jump) return;
  // Jumps start only from a walk or a run.
  if (!animator || !animator->GetCurrentAnimatorStateInfo(0).IsName("WalkRun")) return;
  SetCapsuleHeight(0.2f);
  if (auto* agent = rigidbody->gameObject()->GetComponent<engine::NavMeshAgent>()) agent->updatePosition = false;
  engine::Vec3 v = rigidbody->velocity();
  rigidbody->setVelocity(engine::Vec3(v.x, jumpPower, v.z));
  // Cleared now, not at the next ground test, so OnAnimatorMove already leaves the jump's velocity
  // alone.
  m_IsGrounded = false;
  animator->setApplyRootMotion(false);
  groundCheckDistance = 0.1f;
}

void ControllerGravity::HandleAirborneMovement() {
  if (!rigidbody) return;
  engine::Vec3 g = engine::Physics::gravity();
  // Adds only the surplus over gravity: for a pull of -10 and a multiplier of 2, -20 + 10 gives
  // -10; a multiplier of 1 adds nothing.
  rigidbody->AddForce(g * gravityMultiplier - g, engine::ForceMode::Force);
  // The ray starts 0.1 above the body's position, so while rising a length of 0.01 ends 0.09 above
  // it and misses the ground just left; in the fall, 0.25 reaches 0.15 below.
  groundCheckDistance = rigidbody->velocity().y < 0.0f ? m_OrigGroundCheckDistance : 0.01f;
  SetCapsuleHeight(0.2f);
}

void ControllerGravity::SetCapsuleHeight(float h) {
  if (!rigidbody) return;
  if (auto* capsule = rigidbody->gameObject()->GetComponent<engine::CapsuleCollider>()) capsule->setHeight(h);
}

void ControllerGravity::Reflect(engine::TypeBuilder<ControllerGravity>& b) {
  b.Field("groundCheckDistance", &ControllerGravity::groundCheckDistance)
      .Field("jumpPower", &ControllerGravity::jumpPower)
      .Field("gravityMultiplier", &ControllerGravity::gravityMultiplier)
      .Field("runCycleLegOffset", &ControllerGravity::runCycleLegOffset);
}

}  // namespace football
