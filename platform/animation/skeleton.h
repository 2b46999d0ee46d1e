#pragma once
// A skeleton: named bones in a tree, each with its rest offset from its
// parent. Every bone's rest rotation is the identity, so a pose is the local
// rotation of each bone (and, for the few bones that move, its local
// offset). Bones named "X.L" and "X.R" are each other's mirror images across
// the skeleton's x = 0 plane. An optional humanoid map names the bones that
// play the parts of a human body, for whoever poses one (inverse kinematics).
//
// File: {"type": "Skeleton", "bones": [{"name": "Hips", "position": [0, 0.93, 0]},
//        {"name": "Spine", "parent": "Hips", "position": [0, 0.1, 0]}, ...],
//        "humanoid": {"hips": "Hips", "head": "Head", ...}}
// Parents come before their children.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset_database.h"
#include "platform/core/math.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class HumanBone : int {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  Count,
};

// The humanoid map's key of a part ("leftUpperArm").
std::string_view HumanBoneKey(HumanBone b);

struct SkeletonBone {
  std::string name;
  int parent = -1;      // index of a bone listed earlier; -1 for the root
  Vec3 position{0.0f};  // rest offset from the parent, metres
  int mirror = -1;      // the bone on the other side (itself when central)
};

// A bone's place relative to the skeleton's root object.
struct BoneTransform {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class Skeleton : public DataAsset {
 public:
  static constexpr const char* kTypeName = "Skeleton";
  Skeleton() { human_.fill(-1); }

  const std::vector<SkeletonBone>& bones() const { return bones_; }
  int boneCount() const { return static_cast<int>(bones_.size()); }
  int FindBone(std::string_view name) const;
  // The bone playing a human part, or -1 when the map does not name it.
  int Human(HumanBone b) const { return human_[static_cast<std::size_t>(b)]; }
  // True when `bone` is `ancestor` or lies below it.
  bool IsWithin(int bone, int ancestor) const;

  static std::shared_ptr<Skeleton> FromJson(const Json& j, const std::string& file);
  static void Reflect(TypeBuilder<Skeleton>& b);
  void AfterLoad(LoadContext& ctx) override;

 private:
  friend class SkeletonReader;
  std::vector<SkeletonBone> bones_;
  std::array<int, static_cast<std::size_t>(HumanBone::Count)> human_{};
};

}  // namespace engine
