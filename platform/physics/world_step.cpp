// One fixed step: forces and drag, the joints, Bullet's step, the poses
// written back to the transforms, and the contacts delivered.
//
// A joint works in two parts. Before the step the joined pair gets one
// shared velocity, the connected body counted `connectedMassScale` times
// heavier (who follows whom). During the step a Bullet fixed constraint holds
// the pair at its connected pose, solved together with the contacts, so a
// joined body is never pushed into a wall to satisfy the joint.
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
float JointInverseTurn(const BodyRec& b, float inverseMass) { return b.rb->freezeRotation() ? 0.0f : inverseMass; }

void ObjectPose(const BodyRec& b, Vec3& p, Quat& q) {
  const btTransform& t = b.body->getWorldTransform();
  q = ToQuat(t.getRotation());
  p = ToVec(t.getOrigin()) - q * b.com;
}

}  // namespace

void WorldImpl::Step(float dt) {
  // No step inside a contact handler of this step.
  if (!(dt > 0.0f) || delivering_) return;
  Sync(true);
  PrepareBodies(dt);
  SolveJointVelocities(dt);
  for (auto& b : bodies_)
    if (!b->dead && b->inWorld && !b->kinematic) b->stepVelocity = ToVec(b->body->getLinearVelocity());
  AttachJoints();
  triggerTouches_.clear();
  world_->stepSimulation(dt, 0, dt);
  DetachJoints();
  ++steps_;
  for (auto& b : bodies_)
    if (!b->dead && b->inWorld && b->kinematic) b->stepVelocity = ToVec(b->body->getLinearVelocity());
  WriteBack();
  GatherTouches();
  RecordOverlaps(dt);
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
// (the connected body counted `connectedMassScale` times heavier), plus what
// closes the pair's distance from its connected pose within this step, each
// side by its share. The closing parts cancel in the mean, so they do not
// carry over into the pair's motion.
void WorldImpl::SolveJointVelocities(float dt) {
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
    btVector3 close = ToBt((pB + qB * j->anchorInB - pA) / dt);
    btVector3 vA = A.body->getLinearVelocity(), vB = B.body->getLinearVelocity();
    btVector3 v = (vA * wB + vB * wA) / w;
    if (wA > 0.0f) A.body->setLinearVelocity(v + close * (wA / w));
    if (wB > 0.0f) B.body->setLinearVelocity(v - close * (wB / w));
    float tA = JointInverseTurn(A, wA), tB = JointInverseTurn(B, wB);
    if (tA + tB <= 0.0f) continue;
    btVector3 oA = A.body->getAngularVelocity(), oB = B.body->getAngularVelocity();
    // A side that cannot turn (locked or kinematic) holds the other to its own turning.
    btVector3 o = tA == 0.0f ? oA : tB == 0.0f ? oB : (oA * tB + oB * tA) / (tA + tB);
    if (tA > 0.0f) A.body->setAngularVelocity(o);
    if (tB > 0.0f) B.body->setAngularVelocity(o);
  }
}

// The constraints live in the world for one step only, built from the
// connected pose each time: between steps bodies come and go, turn kinematic
// and are rebuilt, and no constraint may point at one that left.
void WorldImpl::AttachJoints() {
  for (auto& j : joints_) {
    if (!j->active() || !j->a->inWorld || !j->b->inWorld) continue;
    if (j->a->kinematic && j->b->kinematic) continue;
    // Both frames are A's object frame: in A's own centre-of-mass frame, and
    // where the connected pose puts it in B's.
    btTransform inA(btQuaternion::getIdentity(), ToBt(-j->a->com));
    btTransform inB = btTransform(btQuaternion::getIdentity(), ToBt(-j->b->com)) * ToBt(j->anchorInB, j->relRot);
    auto c = std::make_unique<btFixedConstraint>(*j->a->body, *j->b->body, inA, inB);
    // The constraint closes the whole distance in the step too, as the
    // velocities above do, so it pulls only where contacts stand in the way.
    for (int axis = 0; axis < 3; ++axis) c->setParam(BT_CONSTRAINT_STOP_ERP, 1.0f, axis);
    j->constraint = std::move(c);
    // Collision between the pair is the contact filter's business.
    world_->addConstraint(j->constraint.get(), false);
  }
}

void WorldImpl::DetachJoints() {
  for (auto& j : joints_) {
    if (!j->constraint) continue;
    world_->removeConstraint(j->constraint.get());
    j->constraint.reset();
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
