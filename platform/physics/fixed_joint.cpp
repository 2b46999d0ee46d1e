/*
 * Adds the joint to its scene's physics world on enable and takes it out on disable or
 * destruction. The setters call nothing in the world; they only change fields, with a counter
 * marking each new connection.
 */
#include "platform/physics/fixed_joint.h"

#include <algorithm>

#include "platform/assets/reflect.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world.h"

namespace engine {

FixedJoint::~FixedJoint() {
  if (record_ && world_) world_->impl().RemoveJoint(*this);
}

void FixedJoint::Reflect(TypeBuilder<FixedJoint>& b) {
  b.Field("connectedBody", &FixedJoint::connectedBody_)
      .Field("enableCollision", &FixedJoint::enableCollision_)
      .Custom(
          "connectedMassScale",
          [](FixedJoint& fj, const Json& j, LoadContext& ctx) {
            float v = fj.connectedMassScale_;
            ReadValue(v, j, ctx);
            // Zero is refused as well; the setter keeps the same rule by raising anything lower to
            // 1e-6.
            if (!(v > 0.0f))
              ctx.Error("connectedMassScale must be above 0");
            else
              fj.connectedMassScale_ = v;
          },
          Writes(&FixedJoint::connectedMassScale_));
}

void FixedJoint::setConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  // Counted even when the body is unchanged, so setting the same one again still connects anew.
  ++connection_;
}

void FixedJoint::setConnectedMassScale(float scale) { connectedMassScale_ = std::max(1.0e-6f, scale); }

void FixedJoint::OnEnable() {
  world_ = PhysicsWorld::Of(scene());
  if (world_) world_->impl().AddJoint(*this);
}

void FixedJoint::OnDisable() {
  if (world_) world_->impl().RemoveJoint(*this);
  world_ = nullptr;
}

}  // namespace engine
