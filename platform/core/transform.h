#pragma once
// Position, rotation and scale of a scene object, local to its parent.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/change_counts.h"
#include "platform/core/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  // `counts`: the engine's (or a scene's own) change counts, which every
  // change of this transform counts in.
  Transform(GameObject* owner, ChangeCounts* counts) : owner_(owner), counts_(counts) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  // World space (a root's are its local values; asked very often, so inline).
  Vec3 position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
  void setPosition(const Vec3& p);
  Quat rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
  void setRotation(const Quat& q);
  Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
  void setEulerAngles(const Vec3& e) { setRotation(math::Euler(e)); }
  Vec3 lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

  // Local to the parent.
  const Vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Touch();
  }
  const Quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
  }
  const Vec3& localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s) {
    localScale_ = s;
    Touch();
  }

  Vec3 forward() const { return rotation() * math::kForward; }
  Vec3 right() const { return rotation() * math::kRight; }
  Vec3 up() const { return rotation() * math::kUp; }

  // Turns the forward vector toward `target` (world point), keeping `up` up.
  void LookAt(const Vec3& target, const Vec3& up = math::kUp);
  void LookAt(const Transform& target, const Vec3& up = math::kUp) { LookAt(target.position(), up); }
  // Rotates by `degrees` about `axis`; world axis when `world`, else local.
  void Rotate(const Vec3& axis, float degrees, bool world = false);
  // Rotates about a world point and world axis, moving the position too.
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void Translate(const Vec3& delta) { setPosition(position() + delta); }

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
  glm::mat4 localToWorldMatrix() const;

  Transform* parent() const { return parent_; }
  // Re-parents; keeps the world pose when `worldPositionStays`.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  Transform* Find(const std::string& childName) const;
  Transform* root();

  // Grows on every change of this transform or an ancestor's; lets the
  // physics tell teleports from its own writes.
  std::uint64_t version() const { return parent_ ? version_ + parent_->version() * 1000003ULL : version_; }

 private:
  // Position, rotation and scale in the world in one walk up the parents,
  // with the same arithmetic as position(), rotation() and lossyScale() one
  // by one (which walk the parents once each, the position at every level).
  void WorldPose(Vec3& position, Quat& rotation, Vec3& scale) const;
  void Touch() {
    ++version_;
    ++counts_->transforms;
  }
  friend class Scene;       // moves objects between scenes (and their counts)
  friend class GameObject;  // counts its layer changes in the same place

  GameObject* owner_;
  ChangeCounts* counts_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{math::kIdentity};
  Vec3 localScale_{1.0f};
  std::uint64_t version_ = 0;
};

}  // namespace engine
