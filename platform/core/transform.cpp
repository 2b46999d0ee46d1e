/*
 * Keeps a pose relative to the parent and derives world values by walking up the parents. The
 * world setters convert into the parent's frame, store the local value and call Touch, which moves
 * the change counters. SetParent keeps the parent's child list and the child's parent pointer in
 * step, then lets the scene update its roots.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <string>

#include "platform/core/gameobject.h"
#include "platform/core/scene.h"

namespace engine {

void Transform::setPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

void Transform::setRotation(const Quat& q) {
  Quat n = glm::normalize(q);
  // Solves parent * local = world for the local part; normalizing again keeps rounding errors from
  // building up.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * n) : n;
  Touch();
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 d = target - position();
  // A target closer than about 1e-6 gives no usable direction, so the rotation stays as it is.
  if (glm::dot(d, d) < 1e-12f) return;
  setRotation(math::LookRotation(d, up));
}

void Transform::Rotate(const Vec3& axis, float degrees, bool world) {
  Quat r = math::AngleAxis(degrees, axis);
  // The order decides the frame: `r` on the left turns about a world axis, on the right about the
  // object's own.
  setRotation(world ? r * rotation() : rotation() * r);
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat r = math::AngleAxis(degrees, axis);
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

// Scale acts first, then rotation, then translation: under an unrotated parent at x = 10 with
// scale 2, a local x of 3 lands at 16.
void Transform::WorldPose(Vec3& position, Quat& rotation, Vec3& scale) const {
  if (!parent_) {
    position = localPosition_;
    rotation = localRotation_;
    scale = localScale_;
    return;
  }
  Vec3 p, s;
  Quat r;
  parent_->WorldPose(p, r, s);
  position = p + r * (s * localPosition_);
  rotation = r * localRotation_;
  scale = s * localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  Vec3 p, s;
  Quat r;
  WorldPose(p, r, s);
  return p + r * (s * local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  Vec3 p, s;
  Quat r;
  WorldPose(p, r, s);
  Vec3 v = glm::inverse(r) * (world - p);
  // An axis scaled to almost nothing cannot be undone, so it is divided by 1 instead of by zero.
  auto safe = [](float x) { return std::fabs(x) < 1e-8f ? 1.0f : x; };
  return {v.x / safe(s.x), v.y / safe(s.y), v.z / safe(s.z)};
}

glm::mat4 Transform::localToWorldMatrix() const {
  Vec3 p, s;
  Quat r;
  WorldPose(p, r, s);
  glm::mat4 m = glm::mat4_cast(r);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(p, 1.0f);
  return m;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // The world pose must be read before the link changes, because the setters below convert against
  // the new parent. Local scale is kept as it is, so the world scale may change.
  Vec3 p = position();
  Quat r = rotation();
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(p);
    setRotation(r);
  }
  Touch();
  if (owner_->scene()) owner_->scene()->UpdateRoot(owner_);
}

Transform* Transform::Find(const std::string& childName) const {
  for (Transform* c : children_)
    if (c->gameObject()->name() == childName) return c;
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Mixes in the ancestors recursively: version 2 under a root at version 3 gives 2 + 3 * 1000003 =
// 3000011.
std::uint64_t Transform::version() const {
  return parent_ ? version_ + parent_->version() * 1000003ULL : version_;
}

}  // namespace engine
