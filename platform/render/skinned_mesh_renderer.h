#pragma once
// A mesh that follows a skeleton, drawn on the GPU with a skin of bone
// matrices. Each drawn frame it poses the skeleton as the animator of its
// object (or the nearest parent with one) plays, lays the biped IK of the
// object over the pose (head turned to its look target, hands reaching),
// and hands the mesh over with one matrix per bone. Without an animator the
// skeleton stands in its rest pose.
//
// The renderer is a base: what mesh, skeleton and palette it draws is up to
// the one that derives from it.
#include <memory>
#include <vector>

#include "platform/animation/pose.h"
#include "platform/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
 public:
  void Collect(DrawList& out, const RenderView& view) override;

  // The pose drawn last, relative to the object (before its scale).
  const SkeletonPose& pose() const { return pose_; }
  const std::vector<BoneTransform>& bones() const { return model_; }
  // Where a bone was drawn last, in the world.
  Vec3 BoneWorldPosition(int bone) const;

 protected:
  // What is drawn: a mesh skinned to `skeleton` in its rest pose (null:
  // nothing), the skeleton when no animator gives one, a palette, and the
  // size of the drawing against the skeleton's own.
  virtual std::shared_ptr<const Mesh> SkinnedMesh(const Skeleton& skeleton) = 0;
  virtual std::shared_ptr<Skeleton> OwnSkeleton() { return nullptr; }
  virtual const Palette* DrawPalette() { return nullptr; }
  virtual std::shared_ptr<const Material> DrawMaterial() { return material(); }
  virtual float DrawScale() const { return 1.0f; }

 private:
  SkeletonPose pose_;
  std::vector<BoneTransform> model_;
  std::vector<glm::mat4> skin_;
  std::vector<Vec3> rest_;  // joints of the rest pose
  const Skeleton* restOf_ = nullptr;
  Vec3 drawnAt_{0.0f};
  Quat drawnRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float drawnScale_ = 1.0f;
};

}  // namespace engine
