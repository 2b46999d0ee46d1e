/*
 * Poses a skeleton, taken from an enabled animator on or above the object or else from the
 * renderer itself, and turns the pose into one skinning matrix per bone for a single draw item.
 * Pose, bones and drawn transform stay in members, so the bone queries answer for the last
 * collected frame.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/animation/animator.h"
#include "platform/core/gameobject.h"
#include "platform/ik/biped_pose.h"

namespace engine {

void SkinnedMeshRenderer::Collect(DrawList& out, const RenderView&) {
  const Animator* animator = gameObject()->GetComponentInParent<Animator>();
  std::shared_ptr<Skeleton> skeleton = animator && animator->enabled() ? animator->skeleton() : nullptr;
  bool animated = skeleton != nullptr;
  if (!skeleton) skeleton = OwnSkeleton();
  if (!skeleton) return;
  std::shared_ptr<const Mesh> mesh = SkinnedMesh(*skeleton);
  if (!mesh) return;

  const Transform& t = transform();
  drawnAt_ = t.position();
  drawnRotation_ = t.rotation();
  drawnScale_ = DrawScale();
  if (!animated || !animator->EvaluatePose(pose_)) pose_.Reset(*skeleton);
  if (const BipedIK* ik = gameObject()->GetComponentInParent<BipedIK>(); ik && ik->enabled())
    ApplyBipedIK(*ik, *skeleton, drawnAt_, drawnRotation_, drawnScale_, pose_);
  ModelSpace(*skeleton, pose_, model_);

  // The rest joints are worked out again only when the skeleton is a different object from last
  // time.
  if (restOf_ != skeleton.get()) {
    SkeletonPose rest;
    rest.Reset(*skeleton);
    std::vector<BoneTransform> joints;
    ModelSpace(*skeleton, rest, joints);
    rest_.clear();
    for (const auto& j : joints) rest_.push_back(j.position);
    restOf_ = skeleton.get();
  }
  skin_.resize(model_.size());
  // Takes a vertex relative to the bone's rest joint, turns it, then moves it to the posed joint.
  for (std::size_t b = 0; b < model_.size(); ++b)
    skin_[b] = glm::translate(glm::mat4(1.0f), model_[b].position) * glm::mat4_cast(model_[b].rotation) *
               glm::translate(glm::mat4(1.0f), -rest_[b]);

  DrawItem it;
  it.mesh = std::move(mesh);
  it.material = DrawMaterial();
  it.model = TrsMatrix(drawnAt_, drawnRotation_, Vec3(drawnScale_));
  it.castShadows = castShadows;
  it.palette = DrawPalette();
  // The item points at this member, which the next Collect overwrites.
  it.skin = &skin_;
  out.push_back(std::move(it));
}

Vec3 SkinnedMeshRenderer::BoneWorldPosition(int bone) const {
  // A bone out of range gives the object's drawn position.
  if (bone < 0 || bone >= static_cast<int>(model_.size())) return drawnAt_;
  return drawnAt_ + drawnRotation_ * (model_[static_cast<std::size_t>(bone)].position * drawnScale_);
}

}  // namespace engine
