/*
 * Computes head angles and hand positions from the solvers' targets and weights without moving
 * anything itself. LateUpdate stores each hand target's position, and HandReach falls back on it
 * once the target is gone. The Reflect functions list the fields the type system sees.
 */
#include "platform/ik/biped_ik.h"

#include <cmath>

#include "platform/assets/reflect.h"

namespace engine {
namespace {

// Without a target the older position stays, which is what lets a hand ease back from it.
void Remember(IKSolverLimb& s) {
  if (!s.target) return;
  s.lastTargetPosition = s.target->position();
  s.hasLastTarget = true;
}

}  // namespace

HeadAim BipedIK::HeadAimToward(const Vec3& headPosition, const Quat& bodyRotation) const {
  const IKSolverLookAt& s = solvers.lookAt;
  const float w = math::Clamp01(s.IKPositionWeight);
  if (!s.target || w <= 0.0f) return {};
  const Vec3 local = math::Inverse(bodyRotation) * (s.target->position() - headPosition);
  const float flat = std::sqrt(local.x * local.x + local.z * local.z);
  // A target at the head itself gives no direction, so the head is not turned.
  if (flat < 1e-5f && std::abs(local.y) < 1e-5f) return {};
  HeadAim aim;
  // The clamp comes before the weight: a target 90 degrees to the right at weight 0.5 gives 70 *
  // 0.5 = 35 degrees, not 45.
  aim.yaw = std::clamp(std::atan2(local.x, local.z) * math::kRad2Deg, -maxHeadYaw, maxHeadYaw) * w;
  aim.pitch = std::clamp(std::atan2(local.y, flat) * math::kRad2Deg, -maxHeadPitchDown, maxHeadPitchUp) * w;
  return aim;
}

HeadAim BipedIK::HeadAimToward(const Vec3& headPosition) const {
  return HeadAimToward(headPosition, transform().rotation());
}

Vec3 BipedIK::HandReach(const IKSolverLimb& s, const Vec3& restPosition, const Vec3& shoulder, float armLength) {
  const float w = math::Clamp01(s.IKPositionWeight);
  if (w <= 0.0f) return restPosition;
  Vec3 goal;
  if (s.target)
    goal = s.target->position();
  else if (s.hasLastTarget)
    goal = s.lastTargetPosition;
  else
    return restPosition;
  if (armLength > 0.0f) {
    const Vec3 reach = goal - shoulder;
    const float len = math::Length(reach);
    // Only the goal is shortened, before blending; an arm length of 0 leaves it unlimited.
    if (len > armLength) goal = shoulder + reach * (armLength / len);
  }
  return math::Lerp(restPosition, goal, w);
}

void BipedIK::LateUpdate() {
  Remember(solvers.leftHand);
  Remember(solvers.rightHand);
}

void IKSolverLookAt::Reflect(TypeBuilder<IKSolverLookAt>& b) {
  b.Field("target", &IKSolverLookAt::target).Field("IKPositionWeight", &IKSolverLookAt::IKPositionWeight);
}

// The remembered position and its flag are not listed, as LateUpdate fills them while running.
void IKSolverLimb::Reflect(TypeBuilder<IKSolverLimb>& b) {
  b.Field("target", &IKSolverLimb::target).Field("IKPositionWeight", &IKSolverLimb::IKPositionWeight);
}

void BipedSolvers::Reflect(TypeBuilder<BipedSolvers>& b) {
  b.Field("lookAt", &BipedSolvers::lookAt)
      .Field("leftHand", &BipedSolvers::leftHand)
      .Field("rightHand", &BipedSolvers::rightHand);
}

void BipedIK::Reflect(TypeBuilder<BipedIK>& b) {
  b.Field("solvers", &BipedIK::solvers)
      .Field("maxHeadYaw", &BipedIK::maxHeadYaw)
      .Field("maxHeadPitchUp", &BipedIK::maxHeadPitchUp)
      .Field("maxHeadPitchDown", &BipedIK::maxHeadPitchDown);
}

}  // namespace engine
