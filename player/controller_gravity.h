#pragma once
// Keeps one player on the pitch: the ground test each physics step, root
// motion on the ground only, jumps from a run and the extra pull while airborne.
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
template <class T>
class TypeBuilder;
class Animator;
class Rigidbody;
}  // namespace engine

namespace football {

class ControllerGravity {
 public:
  // Length of the downward ground ray; changed while jumping.
  float groundCheckDistance = 0.25f;
  // Vertical speed at take-off.
  float jumpPower = 12.0f;
  // While airborne the body falls with this multiple of world gravity.
  float gravityMultiplier = 2.0f;
  // Phase offset, in run cycles, telling which leg leads.
  float runCycleLegOffset = 0.2f;

  engine::Ref<engine::Rigidbody> rigidbody;
  engine::Ref<engine::Animator> animator;
  engine::Vec3 m_GroundNormal{0.0f, 1.0f, 0.0f};
  bool m_IsGrounded = false;
  float m_OrigGroundCheckDistance = 0.25f;
  float defaultHeifht = 1.8f;

  float CycleLefOffset() const { return runCycleLegOffset; }
  engine::Vec3 GroudNormal() const { return m_GroundNormal; }
  bool IsGrounded() const { return m_IsGrounded; }

  // Remembers the body, the animator, the authored ray length and the capsule height.
  void Start(engine::Rigidbody* body, engine::Animator* anim);
  // One physics step.
  void Update(bool jump);
  void UpdateGroundStatus();
  void HandleGroundedMovement(bool jump);
  void HandleAirborneMovement();

  static constexpr const char* kTypeName = "ControllerGravity";
  static void Reflect(engine::TypeBuilder<ControllerGravity>& b);

 private:
  void SetCapsuleHeight(float h);
};

}  // namespace football
