/*
 * Holds each collider's shape and surface settings and passes changes on to the physics world of
 * its scene. Enabling looks up the world and hands the collider to it; after that a setter stores
 * its value first and then tells the world which kind of change it was: shape, trigger flag or
 * material. While the world holds no record of the collider, a setter only stores. Loading goes
 * through the Reflect functions, which refuse bad numbers with an error, whereas the setters clamp
 * them.
 */
#include "platform/physics/colliders.h"

#include <algorithm>

#include "platform/assets/reflect.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world.h"

namespace engine {
namespace {

// Reads into a copy, so a refused value leaves the field as it was.
void ReadNonNegative(float& field, const char* name, const Json& j, LoadContext& ctx) {
  float v = field;
  ReadValue(v, j, ctx);
  // The negated >= also refuses NaN, which a plain v < 0 would let through.
  if (!(v >= 0.0f))
    ctx.Error(std::string(name) + " must not be negative");
  else
    field = v;
}

}  // namespace

Collider::~Collider() {
  // Covers a collider destroyed while still registered, so the world keeps no pointer to it. After
  // OnDisable world_ is null and nothing happens.
  if (record_ && world_) world_->impl().RemoveCollider(*this);
}

void Collider::Reflect(TypeBuilder<Collider>& b) {
  b.Field("center", &Collider::center_)
      .Field("isTrigger", &Collider::isTrigger_)
      .Custom(
          "friction",
          [](Collider& c, const Json& j, LoadContext& ctx) { ReadNonNegative(c.friction_, "friction", j, ctx); },
          Writes(&Collider::friction_))
      .Custom(
          "bounciness",
          [](Collider& c, const Json& j, LoadContext& ctx) {
            float v = c.bounciness_;
            ReadValue(v, j, ctx);
            // Both ends are allowed. A loaded 1.5 is an error and keeps the old value, while
            // setBounciness(1.5) stores 1.
            if (!(v >= 0.0f && v <= 1.0f))
              ctx.Error("bounciness must lie between 0 and 1");
            else
              c.bounciness_ = v;
          },
          Writes(&Collider::bounciness_));
}

void Collider::OnEnable() {
  world_ = PhysicsWorld::Of(scene());
  if (world_) world_->impl().AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->impl().RemoveCollider(*this);
  // Cleared only after the removal, which needs it; the destructor then has nothing left to
  // remove.
  world_ = nullptr;
}

void Collider::ShapeChanged() {
  // OnValidate can call this before the world has taken the collider, hence both checks.
  if (record_ && world_) world_->impl().ColliderShapeChanged(*this);
}

void Collider::setCenter(const Vec3& c) {
  if (c == center_) return;
  center_ = c;
  ShapeChanged();
}

void Collider::setTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  // A pair that keeps overlapping across the change does not touch anew: a
  // kicked ball leaves its kicker's pick-up volume without being caught again.
  if (record_ && world_) world_->impl().ColliderTriggerChanged(*this);
}

void Collider::setFriction(float f) {
  // With 0 as the first argument, std::max turns NaN into 0 as well as negative values.
  friction_ = std::max(0.0f, f);
  if (record_ && world_) world_->impl().ColliderMaterialChanged(*this);
}

void Collider::setBounciness(float b) {
  bounciness_ = std::clamp(b, 0.0f, 1.0f);
  if (record_ && world_) world_->impl().ColliderMaterialChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // The walk starts at the collider's own object and goes up to the root. A disabled body is
  // passed over rather than ending the search, so a collider under a disabled body inside an
  // enabled one belongs to the outer body. Nothing is cached, so each call sees the current
  // parents.
  for (const GameObject* g = gameObject(); g; g = g->parent())
    if (Rigidbody* rb = g->GetComponent<Rigidbody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

// ---- capsule ----------------------------------------------------------------------

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& b) {
  b.Base<Collider>()
      .Custom(
          "radius",
          [](CapsuleCollider& c, const Json& j, LoadContext& ctx) { ReadNonNegative(c.radius_, "radius", j, ctx); },
          Writes(&CapsuleCollider::radius_))
      .Custom(
          "height",
          [](CapsuleCollider& c, const Json& j, LoadContext& ctx) { ReadNonNegative(c.height_, "height", j, ctx); },
          Writes(&CapsuleCollider::height_));
}

void CapsuleCollider::setRadius(float r) {
  // Clamped before the comparison, so setting -1 on a radius of 0 counts as no change and rebuilds
  // nothing.
  r = std::max(0.0f, r);
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  h = std::max(0.0f, h);
  if (h == height_) return;  // grounded players set the same height every step
  height_ = h;
  ShapeChanged();
}

// The caps stay round under uneven scale: the larger horizontal scale sets the radius and y alone
// the height. Radius 0.5 and height 2 at scale (2, 3, 1) give (1, 6, 0).
Vec3 CapsuleCollider::ScaledSize(const Vec3& s) const { return {radius_ * std::max(s.x, s.z), height_ * s.y, 0.0f}; }

// ---- sphere -----------------------------------------------------------------------

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& b) {
  b.Base<Collider>().Custom(
      "radius",
      [](SphereCollider& c, const Json& j, LoadContext& ctx) { ReadNonNegative(c.radius_, "radius", j, ctx); },
      Writes(&SphereCollider::radius_));
}

void SphereCollider::setRadius(float r) {
  r = std::max(0.0f, r);
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}

// The largest axis wins, so radius 0.5 at scale (1, 2, 3) gives 1.5.
Vec3 SphereCollider::ScaledSize(const Vec3& s) const { return {radius_ * std::max({s.x, s.y, s.z}), 0.0f, 0.0f}; }

// ---- box --------------------------------------------------------------------------

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& b) {
  b.Base<Collider>().Custom(
      "size",
      [](BoxCollider& c, const Json& j, LoadContext& ctx) {
        Vec3 v = c.size_;
        ReadValue(v, j, ctx);
        // One negative or NaN component refuses the whole size; setSize instead raises just the
        // negative components to 0.
        if (!(v.x >= 0.0f && v.y >= 0.0f && v.z >= 0.0f))
          ctx.Error("size must not be negative");
        else
          c.size_ = v;
      },
      Writes(&BoxCollider::size_));
}

void BoxCollider::setSize(const Vec3& s) {
  Vec3 v = glm::max(s, Vec3(0.0f));
  if (v == size_) return;
  size_ = v;
  ShapeChanged();
}

// Multiplied per component: size (1, 2, 4) at scale (2, 1, 1) gives half extents (1, 1, 2).
Vec3 BoxCollider::ScaledSize(const Vec3& s) const { return 0.5f * size_ * s; }

}  // namespace engine
