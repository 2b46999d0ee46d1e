#pragma once
// The inverse-kinematics wishes of a two-legged figure: where its head looks
// and where its hands reach, each with a target and a weight. The component
// only holds the wishes; the helpers below turn them into a head turn and hand
// positions for whoever draws the figure.
#include "platform/core/component.h"
#include "platform/core/gameobject.h"

namespace engine {

template <class T>
class TypeBuilder;

struct IKSolverLookAt {
  static constexpr const char* kTypeName = "look-at solver";
  TransformRef target;
  float IKPositionWeight = 0.0f;  // 0 (pose as animated) .. 1 (fully toward the target)
  void SetLookAtWeight(float weight) { IKPositionWeight = math::Clamp01(weight); }
  static void Reflect(TypeBuilder<IKSolverLookAt>& b);
};

struct IKSolverLimb {
  static constexpr const char* kTypeName = "limb solver";
  TransformRef target;
  float IKPositionWeight = 0.0f;
  // Where the target last was, so a hand whose target went away can ease back
  // from there while its weight falls.
  Vec3 lastTargetPosition{0.0f};
  bool hasLastTarget = false;
  static void Reflect(TypeBuilder<IKSolverLimb>& b);
};

struct BipedSolvers {
  static constexpr const char* kTypeName = "biped solvers";
  IKSolverLookAt lookAt;
  IKSolverLimb leftHand;
  IKSolverLimb rightHand;
  static void Reflect(TypeBuilder<BipedSolvers>& b);
};

// A head turn relative to the body, in degrees: yaw positive to the right,
// pitch positive up.
struct HeadAim {
  float yaw = 0.0f;
  float pitch = 0.0f;
};

class BipedIK : public Component {
 public:
  BipedSolvers solvers;
  // How far a head turns from the body's facing.
  float maxHeadYaw = 70.0f;
  float maxHeadPitchUp = 35.0f;
  float maxHeadPitchDown = 45.0f;

  // The turn of a head at `headPosition` (world) on a body facing
  // `bodyRotation` toward the look-at target, clamped to the head's range and
  // scaled by the solver's weight; none without a target.
  HeadAim HeadAimToward(const Vec3& headPosition, const Quat& bodyRotation) const;
  // Same, with the object's own rotation as the body's.
  HeadAim HeadAimToward(const Vec3& headPosition) const;

  // Where a hand the animation puts at `restPosition` should be: blended by
  // the solver's weight toward its target (or the target's last place), and
  // kept within `armLength` of `shoulder` when an arm length is given.
  static Vec3 HandReach(const IKSolverLimb& solver, const Vec3& restPosition, const Vec3& shoulder = Vec3(0.0f),
                        float armLength = 0.0f);
  Vec3 LeftHandReach(const Vec3& rest, const Vec3& shoulder = Vec3(0.0f), float armLength = 0.0f) const {
    return HandReach(solvers.leftHand, rest, shoulder, armLength);
  }
  Vec3 RightHandReach(const Vec3& rest, const Vec3& shoulder = Vec3(0.0f), float armLength = 0.0f) const {
    return HandReach(solvers.rightHand, rest, shoulder, armLength);
  }

  // Remembers where the hand targets are (after every Update has set them).
  void LateUpdate() override;

  static void Reflect(TypeBuilder<BipedIK>& b);
};

}  // namespace engine
