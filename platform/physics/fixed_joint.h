#pragma once
// A fixed joint: holds the body on this object and `connectedBody` together at
// the relative pose they had when they were connected.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {

template <class T>
class TypeBuilder;
class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct JointRec;
class WorldImpl;
}  // namespace physics_detail

class FixedJoint : public Component {
 public:
  ~FixedJoint() override;

  // Setting it (again) connects anew at the current relative pose. None: the
  // joint holds nothing.
  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void setConnectedBody(Rigidbody* body);
  // Whether the two joined bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void setEnableCollision(bool enable) { enableCollision_ = enable; }
  // The joint treats the connected body as this many times heavier, so this
  // body follows it more than it follows this body.
  float connectedMassScale() const { return connectedMassScale_; }
  void setConnectedMassScale(float scale);

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<FixedJoint>& b);

 private:
  friend class physics_detail::WorldImpl;
  Ref<Rigidbody> connectedBody_;
  bool enableCollision_ = false;
  float connectedMassScale_ = 1.0f;
  // Grows with every re-target, so the world connects anew.
  unsigned connection_ = 0;

  PhysicsWorld* world_ = nullptr;
  physics_detail::JointRec* record_ = nullptr;
};

}  // namespace engine
