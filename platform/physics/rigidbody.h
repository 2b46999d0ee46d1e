#pragma once
// A rigid body: gives its object mass, velocity and gravity in the scene's
// physics world. Colliders on the object and on its children (up to the next
// body below) make its shape.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

template <class T>
class TypeBuilder;
class PhysicsWorld;
namespace physics_detail {
struct BodyRec;
class WorldImpl;
}  // namespace physics_detail

// How AddForce acts. Force and Impulse are divided by the mass; Force and
// Acceleration act over the next fixed step; Impulse and VelocityChange change
// the velocity at once.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Linear velocity (units per second). A kinematic body reports the velocity
  // of its transform's motion over the last step; setting it does nothing.
  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  // Angular velocity (radians per second about each world axis).
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& w);

  // A kinematic body follows its transform and is not pushed by contacts.
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool kinematic);
  float mass() const { return mass_; }
  void setMass(float mass);
  // Linear velocity shrinks by (1 - drag * dt) each step.
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  // No rotation from contacts or torques (players stay upright).
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool freeze);

  // The pose of the body's object (world space); setting it teleports.
  Vec3 position() const;
  void setPosition(const Vec3& p);
  Quat rotation() const;
  void setRotation(const Quat& q);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnValidate() override { ModeChanged(); }
  void OnDisable() override;

  static void Reflect(TypeBuilder<Rigidbody>& b);

 private:
  friend class physics_detail::WorldImpl;
  void ModeChanged();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezeRotation_ = false;

  // Kept while the body is outside a world (and handed to it on entry).
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};

  PhysicsWorld* world_ = nullptr;
  physics_detail::BodyRec* record_ = nullptr;
};

}  // namespace engine
