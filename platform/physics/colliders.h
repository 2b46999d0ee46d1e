#pragma once
// Colliders: the shapes of bodies and the static scenery. A collider belongs to
// the body on its own object or on the nearest parent; without one it is
// static. A trigger collider pushes nothing and reports what enters it.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

template <class T>
class TypeBuilder;
class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderRec;
class WorldImpl;
}  // namespace physics_detail

enum class ColliderShape { Capsule, Sphere, Box };

class Collider : public Component {
 public:
  ~Collider() override;

  // Offset of the shape in the object's own (scaled) frame.
  const Vec3& center() const { return center_; }
  void setCenter(const Vec3& c);
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  // Surface response; a contact takes the lower friction and the higher
  // bounciness of its two bodies.
  float friction() const { return friction_; }
  void setFriction(float f);
  float bounciness() const { return bounciness_; }
  void setBounciness(float b);

  // The enabled body on this object or the nearest parent, or null (static).
  Rigidbody* attachedRigidbody() const;

  virtual ColliderShape shape() const = 0;
  // Size in world units for the object's lossy scale: capsule (radius, total
  // height, 0), sphere (radius, 0, 0), box (half extents).
  virtual Vec3 ScaledSize(const Vec3& absScale) const = 0;

  void OnEnable() override;
  void OnValidate() override { ShapeChanged(); }
  void OnDisable() override;

  static void Reflect(TypeBuilder<Collider>& b);

 protected:
  // Shape fields changed at run time: the world rebuilds the shape.
  void ShapeChanged();

 private:
  friend class physics_detail::WorldImpl;
  Vec3 center_{0.0f};
  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  // Grows when the collider leaves the world: its touches then start anew
  // (a change of the trigger flag keeps them).
  unsigned generation_ = 0;

  PhysicsWorld* world_ = nullptr;
  physics_detail::ColliderRec* record_ = nullptr;
};

// Upright along y: `height` is the total height, caps included.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);

  ColliderShape shape() const override { return ColliderShape::Capsule; }
  Vec3 ScaledSize(const Vec3& absScale) const override;
  static void Reflect(TypeBuilder<CapsuleCollider>& b);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);

  ColliderShape shape() const override { return ColliderShape::Sphere; }
  Vec3 ScaledSize(const Vec3& absScale) const override;
  static void Reflect(TypeBuilder<SphereCollider>& b);

 private:
  float radius_ = 0.5f;
};

class BoxCollider : public Collider {
 public:
  const Vec3& size() const { return size_; }
  void setSize(const Vec3& s);

  ColliderShape shape() const override { return ColliderShape::Box; }
  Vec3 ScaledSize(const Vec3& absScale) const override;
  static void Reflect(TypeBuilder<BoxCollider>& b);

 private:
  Vec3 size_{1.0f};
};

}  // namespace engine
