/*
 * Keeps a body's settings in the component and its motion in one of two places. While record_ is
 * set, velocities are read from and written to the Bullet body; otherwise they rest in velocity_
 * and angularVelocity_. Enabling and disabling add the body to the scene's world and take it out,
 * and setters that change how the body behaves pass through ModeChanged so the world can apply
 * them.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/assets/reflect.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToVec;

namespace {
// Reads a float field that must stay within a lower bound.
void ReadBounded(float& field, float lowest, bool inclusive, const char* message, const Json& j, LoadContext& ctx) {
  // Starts from the current value, so a read that leaves v alone keeps the field.
  float v = field;
  ReadValue(v, j, ctx);
  // Written as negated comparisons so that NaN fails too; a refused value leaves the field
  // unchanged.
  if (inclusive ? !(v >= lowest) : !(v > lowest))
    ctx.Error(message);
  else
    field = v;
}
}  // namespace

Rigidbody::Rigidbody() = default;

// Only acts if the body is still in a world; OnDisable has already cleared world_ otherwise.
Rigidbody::~Rigidbody() {
  if (record_ && world_) world_->impl().RemoveBody(*this);
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& b) {
  b.Custom(
       "mass",
       [](Rigidbody& r, const Json& j, LoadContext& ctx) {
         // The bound is exclusive because AddForce divides by the mass; the drags below accept 0.
         ReadBounded(r.mass_, 0.0f, false, "mass must be above 0", j, ctx);
       },
       Writes(&Rigidbody::mass_))
      .Custom(
          "drag",
          [](Rigidbody& r, const Json& j, LoadContext& ctx) {
            ReadBounded(r.drag_, 0.0f, true, "drag must not be negative", j, ctx);
          },
          Writes(&Rigidbody::drag_))
      .Custom(
          "angularDrag",
          [](Rigidbody& r, const Json& j, LoadContext& ctx) {
            ReadBounded(r.angularDrag_, 0.0f, true, "angularDrag must not be negative", j, ctx);
          },
          Writes(&Rigidbody::angularDrag_))
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("freezeRotation", &Rigidbody::freezeRotation_);
}

void Rigidbody::OnEnable() {
  world_ = PhysicsWorld::Of(scene());
  if (world_) world_->impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->impl().RemoveBody(*this);
  world_ = nullptr;
}

void Rigidbody::ModeChanged() {
  if (record_ && world_) world_->impl().ApplyBodyMode(*record_);
}

Vec3 Rigidbody::velocity() const { return record_ ? ToVec(record_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(const Vec3& v) {
  if (!record_) {
    velocity_ = v;
  } else if (!record_->kinematic) {
    // Skipped for a kinematic body, whose velocity comes from its transform's motion.
    record_->body->setLinearVelocity(ToBt(v));
  }
}

Vec3 Rigidbody::angularVelocity() const {
  return record_ ? ToVec(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (freezeRotation_) return;
  if (!record_) {
    angularVelocity_ = w;
  } else if (!record_->kinematic) {
    record_->body->setAngularVelocity(ToBt(w));
  }
}

void Rigidbody::setKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  ModeChanged();
}

void Rigidbody::setMass(float mass) {
  // Zero and negative masses are raised to this floor, which keeps force / mass_ from dividing by
  // zero.
  mass = std::max(mass, 1.0e-7f);
  if (mass == mass_) return;
  mass_ = mass;
  ModeChanged();
}

// With 0 as its first argument, std::max also turns a NaN drag into 0.
void Rigidbody::setDrag(float drag) { drag_ = std::max(0.0f, drag); }
void Rigidbody::setAngularDrag(float drag) { angularDrag_ = std::max(0.0f, drag); }

void Rigidbody::setUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  ModeChanged();
}

void Rigidbody::setFreezeRotation(bool freeze) {
  if (freezeRotation_ == freeze) return;
  freezeRotation_ = freeze;
  // Clears the stored spin, which setAngularVelocity could no longer change once frozen.
  if (freeze) angularVelocity_ = Vec3(0.0f);
  ModeChanged();
}

Vec3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::setPosition(const Vec3& p) { transform().setPosition(p); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::setRotation(const Quat& q) { transform().setRotation(q); }

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic_) return;  // nothing pushes a kinematic body
  switch (mode) {
    case ForceMode::Force:
      // Adds up over calls until the step: a force of 10 on mass 2 adds 5. Without a record it is
      // dropped.
      if (record_) record_->pendingAcceleration += force / mass_;
      break;
    case ForceMode::Acceleration:
      if (record_) record_->pendingAcceleration += force;
      break;
    // Also works outside a world, on the stored velocity.
    case ForceMode::Impulse: setVelocity(velocity() + force / mass_); break;
    case ForceMode::VelocityChange: setVelocity(velocity() + force); break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (isKinematic_ || freezeRotation_) return;
  // Handled first because it needs no inertia, and so no record.
  if (mode == ForceMode::VelocityChange) {
    setAngularVelocity(angularVelocity() + torque);
    return;
  }
  if (!record_) return;
  // Force and Impulse turn through the inverse inertia; Acceleration does not.
  Vec3 perInertia =
      mode == ForceMode::Acceleration ? torque : ToVec(record_->body->getInvInertiaTensorWorld() * ToBt(torque));
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: record_->pendingAngularAcceleration += perInertia; break;
    case ForceMode::Impulse: setAngularVelocity(angularVelocity() + perInertia); break;
    case ForceMode::VelocityChange: break;
  }
}

}  // namespace engine
