/*
 * Sums weighted bone rotations and offsets into one blended pose, and turns local poses into
 * places relative to the root object. Clear sizes the sums and has to run before the first add;
 * Rotation and Position then divide out what was added. ModelSpace works on a finished pose.
 */
#include "platform/animation/pose.h"

namespace engine {

void SkeletonPose::Reset(const Skeleton& s) {
  rotations.assign(static_cast<std::size_t>(s.boneCount()), math::kIdentity);
  positions.resize(static_cast<std::size_t>(s.boneCount()));
  for (int i = 0; i < s.boneCount(); ++i)
    positions[static_cast<std::size_t>(i)] = s.bones()[static_cast<std::size_t>(i)].position;
}

void PoseAccumulator::Clear(int bones) {
  auto n = static_cast<std::size_t>(bones);
  rotations_.assign(n, glm::vec4(0.0f));
  positions_.assign(n, Vec3(0.0f));
  rotationWeight_.assign(n, 0.0f);
  positionWeight_.assign(n, 0.0f);
}

// Since q and -q are the same turn, addends of opposite sign would cancel out instead of blending.
void PoseAccumulator::AddRotation(int bone, const Quat& q, float weight) {
  auto i = static_cast<std::size_t>(bone);
  glm::vec4 v(q.x, q.y, q.z, q.w);
  // Keep every addend in the hemisphere of what is there already.
  if (glm::dot(rotations_[i], v) < 0.0f) v = -v;
  rotations_[i] += v * weight;
  rotationWeight_[i] += weight;
}

void PoseAccumulator::AddPosition(int bone, const Vec3& p, float weight) {
  auto i = static_cast<std::size_t>(bone);
  positions_[i] += p * weight;
  positionWeight_[i] += weight;
}

// Normalising makes the weights' total irrelevant. Quat takes w first, while the sums hold it
// last.
Quat PoseAccumulator::Rotation(int bone) const {
  const glm::vec4& v = rotations_[static_cast<std::size_t>(bone)];
  float len = glm::length(v);
  if (len < 1e-8f) return math::kIdentity;
  return Quat(v.w / len, v.x / len, v.y / len, v.z / len);
}

// Offsets 1 at weight 0.5 and 4 at 0.25 sum to 1.5, and 1.5 / 0.75 gives 2.
Vec3 PoseAccumulator::Position(int bone, const Vec3& rest) const {
  auto i = static_cast<std::size_t>(bone);
  return positionWeight_[i] > 1e-8f ? positions_[i] / positionWeight_[i] : rest;
}

void ModelSpace(const Skeleton& s, const SkeletonPose& pose, std::vector<BoneTransform>& out) {
  const auto& bones = s.bones();
  out.resize(bones.size());
  for (std::size_t i = 0; i < bones.size(); ++i) {
    const Quat& r = pose.rotations[i];
    const Vec3& p = pose.positions[i];
    if (bones[i].parent < 0) {
      out[i] = {p, r};
      continue;
    }
    // Already computed in this pass, because parents precede their children.
    const BoneTransform& parent = out[static_cast<std::size_t>(bones[i].parent)];
    out[i].position = parent.position + parent.rotation * p;
    out[i].rotation = parent.rotation * r;
  }
}

}  // namespace engine
