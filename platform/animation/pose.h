#pragma once
// A pose of a skeleton (each bone's local rotation and offset) and the
// weighted sums that blend clips into one: rotations add up as quaternions
// turned to one hemisphere, offsets as vectors, each with the weight of the
// clips that key that bone, so a clip that leaves a bone alone does not pull
// it toward its rest.
#include <vector>

#include "platform/animation/skeleton.h"

namespace engine {

struct SkeletonPose {
  std::vector<Quat> rotations;  // local, per bone
  std::vector<Vec3> positions;  // local offset from the parent, per bone

  // The rest pose of `s`.
  void Reset(const Skeleton& s);
  int size() const { return static_cast<int>(rotations.size()); }
};

class PoseAccumulator {
 public:
  void Clear(int bones);
  void AddRotation(int bone, const Quat& q, float weight);
  void AddPosition(int bone, const Vec3& p, float weight);
  // Weight that keyed the bone's rotation so far (0 when none did).
  float rotationWeight(int bone) const { return rotationWeight_[static_cast<std::size_t>(bone)]; }
  float positionWeight(int bone) const { return positionWeight_[static_cast<std::size_t>(bone)]; }
  // The blended rotation (identity when nothing keyed it) and offset (`rest` when none).
  Quat Rotation(int bone) const;
  Vec3 Position(int bone, const Vec3& rest) const;
  int size() const { return static_cast<int>(rotationWeight_.size()); }

 private:
  std::vector<glm::vec4> rotations_;
  std::vector<Vec3> positions_;
  std::vector<float> rotationWeight_, positionWeight_;
};

// The same rotation or offset seen in the mirror across the x = 0 plane.
inline Quat MirrorRotation(const Quat& q) { return Quat(q.w, q.x, -q.y, -q.z); }
inline Vec3 MirrorPosition(const Vec3& p) { return Vec3(-p.x, p.y, p.z); }

// Every bone's place relative to the skeleton's root object.
void ModelSpace(const Skeleton& s, const SkeletonPose& pose, std::vector<BoneTransform>& out);

}  // namespace engine
