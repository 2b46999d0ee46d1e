/*
 * Bends a finished animation pose toward the look-at and hand targets. ApplyBipedIK computes every
 * bone in model space once, then TurnHead and Reach read those bones and write new parent-relative
 * rotations into the pose. The model-space bones are not refreshed in between, so each step may
 * rely only on bones that earlier steps leave alone.
 */
#include "platform/ik/biped_pose.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {

struct Placement {
  Vec3 position;
  Quat rotation;
  float scale;
  // Exact inverse of ToWorld; it divides by the scale, which ApplyBipedIK keeps above zero.
  Vec3 ToModel(const Vec3& world) const { return math::Inverse(rotation) * (world - position) / scale; }
  Vec3 ToWorld(const Vec3& model) const { return position + rotation * (model * scale); }
};

Quat FromTo(const Vec3& a, const Vec3& b) {
  Vec3 na = math::Normalized(a), nb = math::Normalized(b);
  // A vector with no usable length has no direction to turn from or to, so nothing is turned.
  if (glm::dot(na, na) < 0.5f || glm::dot(nb, nb) < 0.5f) return math::kIdentity;
  return glm::rotation(na, nb);
}

void TurnHead(const BipedIK& ik, const Skeleton& s, const Placement& at, SkeletonPose& pose,
              std::vector<BoneTransform>& model) {
  const int head = s.Human(HumanBone::Head), neck = s.Human(HumanBone::Neck), chest = s.Human(HumanBone::Chest);
  const float w = math::Clamp01(ik.solvers.lookAt.IKPositionWeight);
  if (head < 0 || neck < 0 || chest < 0 || w <= 0.0f || !ik.solvers.lookAt.target) return;
  const BoneTransform& c = model[static_cast<std::size_t>(chest)];
  const BoneTransform& h = model[static_cast<std::size_t>(head)];
  HeadAim aim = ik.HeadAimToward(at.ToWorld(h.position), at.rotation * c.rotation);
  // Unweighted angles (the aim comes scaled by the weight), blended below.
  Quat want = math::Euler(-aim.pitch / w, aim.yaw / w, 0.0f);
  Quat animated = math::Inverse(c.rotation) * h.rotation;
  Quat relative = math::Nlerp(animated, want, w);
  const BoneTransform& n = model[static_cast<std::size_t>(neck)];
  // The blended turn is relative to the chest but the pose stores the head relative to the neck,
  // so the neck's rotation is taken out.
  pose.rotations[static_cast<std::size_t>(head)] = glm::normalize(math::Inverse(n.rotation) * c.rotation * relative);
}

void Reach(const IKSolverLimb& solver, int upper, int lower, int hand, const Skeleton& s, const Placement& at,
           SkeletonPose& pose, std::vector<BoneTransform>& model) {
  if (upper < 0 || lower < 0 || hand < 0 || solver.IKPositionWeight <= 0.0f) return;
  const auto ui = static_cast<std::size_t>(upper), li = static_cast<std::size_t>(lower),
             hi = static_cast<std::size_t>(hand);
  const Vec3 S = model[ui].position, E = model[li].position, H = model[hi].position;
  const float l1 = glm::length(E - S), l2 = glm::length(H - E);
  // Bone lengths are in model units, so they are scaled for the world-space limit; 0.999 keeps the
  // arm just short of straight.
  const Vec3 worldGoal = BipedIK::HandReach(solver, at.ToWorld(H), at.ToWorld(S), (l1 + l2) * at.scale * 0.999f);
  const Vec3 goal = at.ToModel(worldGoal);
  if (glm::length(goal - H) < 1e-4f || l1 < 1e-5f || l2 < 1e-5f) return;
  // The elbow bends the way it bends now (or down and back when the arm is straight).
  const Vec3 to = goal - S;
  // Two bones can only span distances between the difference and the sum of their lengths; the
  // margins keep the triangle from going flat.
  const float dist = std::clamp(glm::length(to), std::fabs(l1 - l2) + 1e-4f, l1 + l2 - 1e-4f);
  const Vec3 dir = math::Normalized(to);
  Vec3 bend = (E - S) - dir * glm::dot(E - S, dir);
  if (glm::length(bend) < 1e-4f) bend = model[ui].rotation * Vec3(0.0f, -0.3f, -1.0f);
  // The bend must be at right angles to the reach, which the fallback direction need not be, so
  // that part is removed again.
  bend = math::Normalized(bend - dir * glm::dot(bend, dir));
  // Law of cosines: a is how far along the reach the elbow lies and h how far out. Lengths 3 and 4
  // with distance 5 give a = 1.8 and h = 2.4.
  const float a = (l1 * l1 - l2 * l2 + dist * dist) / (2.0f * dist);
  const float h = std::sqrt(std::max(0.0f, l1 * l1 - a * a));
  const Vec3 elbow = S + dir * a + bend * h, wrist = S + dir * dist;
  const Quat q1 = FromTo(E - S, elbow - S);
  const Quat upperWorld = q1 * model[ui].rotation;
  // The forearm is first carried along by the upper arm's turn, so q2 covers only the bend still
  // left at the elbow.
  const Quat q2 = FromTo(q1 * (H - E), wrist - elbow);
  const Quat lowerWorld = q2 * q1 * model[li].rotation;
  const int parent = s.bones()[ui].parent;
  const Quat parentRot = parent >= 0 ? model[static_cast<std::size_t>(parent)].rotation : math::kIdentity;
  pose.rotations[ui] = glm::normalize(math::Inverse(parentRot) * upperWorld);
  // Relative to the upper arm's new rotation, not the animated one; otherwise its turn would count
  // twice.
  pose.rotations[li] = glm::normalize(math::Inverse(upperWorld) * lowerWorld);
}

}  // namespace

void ApplyBipedIK(const BipedIK& ik, const Skeleton& skeleton, const Vec3& rootPosition, const Quat& rootRotation,
                  float scale, SkeletonPose& pose) {
  // A pose for another number of bones is left untouched, since bone numbers index straight into
  // it.
  if (pose.size() != skeleton.boneCount()) return;
  const Placement at{rootPosition, rootRotation, std::max(scale, 1e-4f)};
  std::vector<BoneTransform> model;
  ModelSpace(skeleton, pose, model);
  TurnHead(ik, skeleton, at, pose, model);
  // The arms hang from the chest, which the head's turn leaves where it was.
  Reach(ik.solvers.leftHand, skeleton.Human(HumanBone::LeftUpperArm), skeleton.Human(HumanBone::LeftLowerArm),
        skeleton.Human(HumanBone::LeftHand), skeleton, at, pose, model);
  Reach(ik.solvers.rightHand, skeleton.Human(HumanBone::RightUpperArm), skeleton.Human(HumanBone::RightLowerArm),
        skeleton.Human(HumanBone::RightHand), skeleton, at, pose, model);
}

}  // namespace engine
