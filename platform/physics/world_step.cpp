// One fixed step: forces and drag, the joints, Bullet's step, the poses
// written back to the transforms, and the contacts delivered.
#include <algorithm>

#include "platform/core/gameobject.h"
#include "platform/physics/bullet_world.h"

namespace engine::physics_detail {
namespace {

// Inverse mass as a joint sees it (0 for a body that nothing moves).
float JointInverseMass(const BodyRec& b, float massScale) {
  if (b.kinematic) return 0.0f;
  return 1.0f / (b.rb->mass() * massScale);
}

// Same for turning: a body with its rotation locked does not turn.
float JointInverseTurn(const BodyRec& b, float inverseMass) {
  return b.rb->freezeRotation() ? 0.0f : inverseMass;
}

void ObjectPose(const BodyRec& b, Vec3& p, Quat& q) {
  const btTransform& t = b.body->getWorldTransform();
  q = ToQuat(t.getRotation());
  p = ToVec(t.getOrigin()) - q * b.com;
}

void SetObjectPose(BodyRec& b, const Vec3& p, const Quat& q) {
  b.body->setCenterOfMassTransform(ToBt(p, q) * btTransform(btQuaternion::getIdentity(), ToBt(b.com)));
}

}  // namespace

void WorldImpl::Step(float dt) {
  // No step inside a contact handler of this step.
  if (!(dt > 0.0f) || delivering_) return;
  Sync(true);
  PrepareBodies(dt);
  SolveJointVelocities();
  for (auto& b : bodies_)
    if (!b->dead && b->inWorld && !b->kinematic) b->stepVelocity = ToVec(b->body->getLinearVelocity());
  world_->stepSimulation(dt, 0, dt);
  ++steps_;
  for (auto& b : bodies_)
    if (!b->dead && b->inWorld && b->kinematic) b->stepVelocity = ToVec(b->body->getLinearVelocity());
  SolveJointPositions();
  WriteBack();
  GatherTouches();
  DeliverTouches();
}

void WorldImpl::PrepareBodies(float dt) {
  for (auto& b : bodies_) {
    if (b->dead || !b->inWorld) continue;
    Vec3 a = b->pendingAcceleration;
    Vec3 aw = b->pendingAngularAcceleration;
    b->pendingAcceleration = b->pendingAngularAcceleration = Vec3(0.0f);
    if (b->kinematic) continue;
    const Rigidbody& rb = *b->rb;
    btRigidBody& body = *b->body;
    btVector3 v = body.getLinearVelocity() + ToBt(a * dt);
    btVector3 w = body.getAngularVelocity() + ToBt(aw * dt);
    v *= std::max(0.0f, 1.0f - rb.drag() * dt);
    w *= std::max(0.0f, 1.0f - rb.angularDrag() * dt);
    if (rb.freezeRotation()) w.setZero();
    body.setLinearVelocity(v);
    body.setAngularVelocity(w);
  }
}

namespace {
// Inverse masses of the two sides of a joint, the connected one counted
// `connectedMassScale` times heavier; false when neither side can move.
template <class Joint>
bool JointWeights(const Joint& j, float& wA, float& wB) {
  wA = JointInverseMass(*j.a, 1.0f);
  wB = JointInverseMass(*j.b, std::max(1.0e-6f, j.joint->connectedMassScale()));
  return wA + wB > 0.0f;
}
}  // namespace

// The joined pair moves on with one velocity, the momentum-weighted mean
// (the connected body counted `connectedMassScale` times heavier).
void WorldImpl::SolveJointVelocities() {
  for (auto& j : joints_) {
    if (!j->active()) continue;
    BodyRec& A = *j->a;
    BodyRec& B = *j->b;
    float wA = 0.0f, wB = 0.0f;
    if (!JointWeights(*j, wA, wB)) continue;
    float w = wA + wB;
    btVector3 vA = A.body->getLinearVelocity(), vB = B.body->getLinearVelocity();
    btVector3 v = (vA * wB + vB * wA) / w;
    if (wA > 0.0f) A.body->setLinearVelocity(v);
    if (wB > 0.0f) B.body->setLinearVelocity(v);
    float tA = JointInverseTurn(A, wA), tB = JointInverseTurn(B, wB);
    if (tA + tB <= 0.0f) continue;
    btVector3 oA = A.body->getAngularVelocity(), oB = B.body->getAngularVelocity();
    // A side that cannot turn (locked or kinematic) holds the other to its own turning.
    btVector3 o = tA == 0.0f ? oA : tB == 0.0f ? oB : (oA * tB + oB * tA) / (tA + tB);
    if (tA > 0.0f) A.body->setAngularVelocity(o);
    if (tB > 0.0f) B.body->setAngularVelocity(o);
  }
}

// After the step: put the pair back at its connected pose, each side moving
// by its share of the error.
void WorldImpl::SolveJointPositions() {
  for (auto& j : joints_) {
    if (!j->active()) continue;
    BodyRec& A = *j->a;
    BodyRec& B = *j->b;
    float wA = 0.0f, wB = 0.0f;
    if (!JointWeights(*j, wA, wB)) continue;
    float w = wA + wB;
    Vec3 pA, pB;
    Quat qA, qB;
    ObjectPose(A, pA, qA);
    ObjectPose(B, pB, qB);
    float tA = JointInverseTurn(A, wA), tB = JointInverseTurn(B, wB);
    if (tA + tB > 0.0f) {
      Quat err = glm::normalize(glm::normalize(qB * j->relRot) * glm::inverse(qA));
      if (err.w < 0.0f) err = -err;
      qA = glm::normalize(glm::slerp(math::kIdentity, err, tA / (tA + tB)) * qA);
      qB = glm::normalize(glm::slerp(math::kIdentity, glm::inverse(err), tB / (tA + tB)) * qB);
    }
    Vec3 e = (pB + qB * j->anchorInB) - pA;
    if (wA > 0.0f) SetObjectPose(A, pA + e * (wA / w), qA);
    if (wB > 0.0f) SetObjectPose(B, pB - e * (wB / w), qB);
  }
}

void WorldImpl::WriteBack() {
  for (auto& b : bodies_) {
    if (b->dead || !b->inWorld || b->kinematic) continue;
    Vec3 p;
    Quat q;
    ObjectPose(*b, p, q);
    Transform& t = b->rb->transform();
    t.setPosition(p);
    if (!b->rb->freezeRotation()) t.setRotation(q);
    b->seenVersion = t.version();
  }
}

}  // namespace engine::physics_detail
