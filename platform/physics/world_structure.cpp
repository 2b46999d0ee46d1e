// The physics world's membership and its lazy bring-up to date: which collider
// belongs to which body, the Bullet shapes and objects behind them, and the
// poses read from the scene's transforms.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world.h"

namespace engine::physics_detail {
namespace {

constexpr float kMinSize = 1.0e-4f;

// A contact takes the lower friction and the higher bounciness of its two
// objects, so a slippery or a bouncy object behaves so against anything.
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return std::min(a->getFriction(), b->getFriction());
}
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return std::max(a->getRestitution(), b->getRestitution());
}

bool Near(const Vec3& a, const Vec3& b) {
  Vec3 d = glm::abs(a - b);
  return d.x <= 1.0e-5f && d.y <= 1.0e-5f && d.z <= 1.0e-5f;
}

bool SameChain(const std::vector<const GameObject*>& chain, const GameObject* g) {
  std::size_t i = 0;
  for (; g; g = g->parent(), ++i)
    if (i >= chain.size() || chain[i] != g) return false;
  return i == chain.size();
}

std::vector<const GameObject*> ChainOf(const GameObject* g) {
  std::vector<const GameObject*> out;
  for (; g; g = g->parent()) out.push_back(g);
  return out;
}

}  // namespace

bool SameSignature(const ShapeSignature& a, const ShapeSignature& b) {
  return a.kind == b.kind && Near(a.size, b.size) && Near(a.center, b.center) && Near(a.relPos, b.relPos) &&
         std::fabs(glm::dot(a.relRot, b.relRot)) >= 1.0f - 1.0e-6f;
}

std::uint64_t WorldImpl::TouchKey(const ColliderRec& c) {
  return (static_cast<std::uint64_t>(c.seq) << 20) | (c.collider->generation_ & 0xfffffu);
}

namespace {

// Bullet brings the box of every object in the broadphase up to date before
// each step. Here everything but a dynamic body moves only when the world
// syncs it with its transform, which updates its box there and then; only
// dynamic bodies move inside Bullet (and their boxes cover the step ahead).
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (!body->isStaticOrKinematicObject() && body->isActive()) updateSingleAabb(body);
    }
  }
};

}  // namespace

WorldImpl::WorldImpl(Scene& scene)
    : scene_(scene), layers_(LayerMatrixIn(LocalsOf(scene))), gravity_(Physics::DefaultGravity()) {
  // Bullet asks these of the whole process: set once, the same for every world.
  static std::once_flag combiners;
  std::call_once(combiners, [] {
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineRestitution;
  });
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = MakeDispatcher(*this, config_.get());
  auto tree = std::make_unique<btDbvtBroadphase>();
  // A box that moves out of its slot in the tree is put back in, which costs
  // more than the rest of its step; stretched ahead along its motion by its
  // half size, a running player's stays put for a few steps.
  tree->m_prediction = kBroadphaseLookAhead;
  broadphase_ = std::move(tree);
  filter_ = MakeOverlapFilter();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
}

WorldImpl::~WorldImpl() {
  *alive_ = false;
  for (auto& b : bodies_) {
    if (b->inWorld) world_->removeRigidBody(b->body.get());
    if (!b->dead) b->rb->record_ = nullptr;
  }
  for (auto& c : colliders_) {
    if (c->inWorld) world_->removeCollisionObject(c->object.get());
    if (!c->dead) c->collider->record_ = nullptr;
  }
  for (auto& j : joints_)
    if (!j->dead) j->joint->record_ = nullptr;
}

// ---- membership ---------------------------------------------------------------

void WorldImpl::AddBody(Rigidbody& rb) {
  if (rb.record_) return;
  auto rec = std::make_unique<BodyRec>();
  rec->rb = &rb;
  rec->seq = rb.sequence();
  rec->compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, rec->compound.get(), btVector3(0, 0, 0));
  info.m_linearDamping = 0.0f;  // drag is applied by the world, the engine's way
  info.m_angularDamping = 0.0f;
  info.m_startWorldTransform = ToBt(rb.transform().position(), rb.transform().rotation());
  rec->body = std::make_unique<btRigidBody>(info);
  rec->body->setUserPointer(static_cast<Unit*>(rec.get()));
  rec->body->setFlags(rec->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rec->body->setSleepingThresholds(0.0f, 0.0f);
  rec->body->setLinearVelocity(ToBt(rb.velocity_));
  rec->body->setAngularVelocity(ToBt(rb.angularVelocity_));
  rec->kinematic = rb.isKinematic_;
  rb.record_ = rec.get();
  bodies_.push_back(std::move(rec));
  structureDirty_ = rebuildNeeded_ = true;
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
  BodyRec* rec = rb.record_;
  if (!rec) return;
  rb.velocity_ = ToVec(rec->body->getLinearVelocity());
  rb.angularVelocity_ = ToVec(rec->body->getAngularVelocity());
  if (rec->inWorld) RemoveBodyFromWorld(*rec);
  rec->dead = true;
  rb.record_ = nullptr;
  // Its colliders are placed anew (alone, or in a body further up).
  for (auto& c : colliders_)
    if (!c->dead && c->owner == rec) {
      Unplace(*c);
      c->owner = nullptr;
    }
  for (auto& j : joints_) {
    if (j->a == rec) j->a = nullptr;
    if (j->b == rec) j->b = nullptr;
  }
  structureDirty_ = garbage_ = true;
}

void WorldImpl::AddCollider(Collider& c) {
  if (c.record_) return;
  auto rec = std::make_unique<ColliderRec>();
  rec->collider = &c;
  rec->seq = c.sequence();
  c.record_ = rec.get();
  colliders_.push_back(std::move(rec));
  structureDirty_ = rebuildNeeded_ = true;
}

void WorldImpl::RemoveCollider(Collider& c) {
  ColliderRec* rec = c.record_;
  if (!rec) return;
  Unplace(*rec);
  rec->dead = true;
  c.record_ = nullptr;
  ++c.generation_;
  garbage_ = true;
}

void WorldImpl::AddJoint(FixedJoint& j) {
  if (j.record_) return;
  auto rec = std::make_unique<JointRec>();
  rec->joint = &j;
  rec->seq = j.sequence();
  j.record_ = rec.get();
  joints_.push_back(std::move(rec));
}

void WorldImpl::RemoveJoint(FixedJoint& j) {
  JointRec* rec = j.record_;
  if (!rec) return;
  rec->dead = true;
  rec->a = rec->b = nullptr;
  j.record_ = nullptr;
  garbage_ = true;
}

// ---- run-time changes ---------------------------------------------------------

void WorldImpl::ApplyBodyMode(BodyRec& b) {
  if (b.dead) return;
  bool wasIn = b.inWorld;
  if (wasIn) RemoveBodyFromWorld(b);
  const Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  bool kinematic = rb.isKinematic_;
  bool toDynamic = b.kinematic && !kinematic;
  bool toKinematic = !b.kinematic && kinematic;
  b.kinematic = kinematic;

  // A body whose rotation is locked gets no inertia at all, not just a zero
  // angular factor: Bullet's joint rows weigh the inertia without the factor,
  // which would make a joint anchored off the centre of mass give way.
  if (kinematic)
    body.setMassProps(0.0f, btVector3(0, 0, 0));
  else if (rb.freezeRotation_)
    body.setMassProps(rb.mass_, btVector3(0, 0, 0));
  else
    body.setMassProps(rb.mass_, b.inertiaPerMass * rb.mass_);
  // setMassProps marks mass 0 static; a kinematic body is kinematic only.
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();
  body.setAngularFactor(rb.freezeRotation_ ? 0.0f : 1.0f);
  // Without inertia there is no gyroscopic torque to work out at every step.
  int bodyFlags = body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  if (!kinematic && !rb.freezeRotation_) bodyFlags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  body.setFlags(bodyFlags);
  if (toDynamic || toKinematic) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    b.pendingAcceleration = b.pendingAngularAcceleration = Vec3(0.0f);
  }
  // A body turning kinematic starts from rest where it is.
  if (toKinematic) body.setInterpolationWorldTransform(body.getWorldTransform());
  if (rb.freezeRotation_ && !kinematic) body.setAngularVelocity(btVector3(0, 0, 0));
  body.setGravity(!kinematic && rb.useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
  // Small fast bodies (a ball) sweep their motion so they do not tunnel.
  if (!kinematic && b.minExtent > 0.0f) {
    body.setCcdMotionThreshold(b.minExtent);
    body.setCcdSweptSphereRadius(0.5f * b.minExtent);
  } else {
    body.setCcdMotionThreshold(0.0f);
  }
  if (wasIn) AddBodyToWorld(b);
}

void WorldImpl::ColliderShapeChanged(Collider& c) {
  if (!c.record_) return;
  c.record_->shapeDirty = true;
  rebuildNeeded_ = true;
}

void WorldImpl::ColliderTriggerChanged(Collider& c) {
  if (c.record_) structureDirty_ = true;
}

void WorldImpl::ColliderMaterialChanged(Collider& c) {
  ColliderRec* rec = c.record_;
  if (!rec || !rec->placed) return;
  if (rec->standalone()) {
    if (rec->object) {
      rec->object->setFriction(c.friction_);
      rec->object->setRestitution(c.bounciness_);
    }
  } else if (!rec->owner->dirty) {
    ApplyMaterial(*rec->owner);
  }
}

void WorldImpl::setGravity(const Vec3& g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  for (auto& b : bodies_)
    if (!b->dead) b->body->setGravity(!b->kinematic && b->rb->useGravity_ ? ToBt(g) : btVector3(0, 0, 0));
}

// ---- sync -----------------------------------------------------------------------

void WorldImpl::Sync(bool full) {
  if (!full && UpToDate()) return;
  // Units take their layers anew when colliders came, went or moved between
  // units, or when a layer was set.
  const ChangeCounts& changes = scene_.changes();
  bool layersStale = garbage_ || syncedLayers_ != changes.layers;
  CollectGarbage();
  if (full) PollColliders();
  layersStale = layersStale || structureDirty_ || rebuildNeeded_;
  if (structureDirty_) ResolvePlacements();
  if (rebuildNeeded_) Rebuild();
  ResolveJoints();
  SyncPoses();
  if (layersStale) UpdateUnitLayers();
  syncedTransforms_ = changes.transforms;
  syncedLayers_ = changes.layers;
}

void WorldImpl::SyncForQuery() {
  if (!garbage_ && !structureDirty_ && !rebuildNeeded_ && syncedLayers_ == scene_.changes().layers) return;
  Sync(false);
}

// Joints are resolved anew at every sync (their partners may change without
// telling the world), so only a world without joints can skip one.
bool WorldImpl::UpToDate() const {
  return !garbage_ && !structureDirty_ && !rebuildNeeded_ && joints_.empty() &&
         syncedTransforms_ == scene_.changes().transforms && syncedLayers_ == scene_.changes().layers;
}

void WorldImpl::CollectGarbage() {
  // Touches being delivered still point at records.
  if (!garbage_ || delivering_) return;
  garbage_ = false;
  auto deadBody = [](const std::unique_ptr<BodyRec>& b) { return b->dead; };
  auto deadCollider = [](const std::unique_ptr<ColliderRec>& c) { return c->dead; };
  auto deadJoint = [](const std::unique_ptr<JointRec>& j) { return j->dead; };
  bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), deadBody), bodies_.end());
  colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), deadCollider), colliders_.end());
  joints_.erase(std::remove_if(joints_.begin(), joints_.end(), deadJoint), joints_.end());
}

void WorldImpl::PollColliders() {
  ShapeSignature sig;
  for (auto& c : colliders_) {
    if (c->dead || !c->placed) continue;
    // Scale, parenting and a child's pose in its body all show in the version.
    const std::uint64_t v = c->collider->transform().version();
    if (v == c->polledVersion) continue;
    c->polledVersion = v;
    if (!SameChain(c->chain, c->collider->gameObject())) structureDirty_ = true;
    if (c->shapeDirty) continue;
    // No pose enters the signature of a collider alone or on its body's own
    // object, and a change of its fields has marked it dirty already: with
    // the lossy scale it was last computed from, it comes out as it did then,
    // and that was found the same (a difference would have rebuilt it).
    if (PoseFree(*c) && c->collider->transform().lossyScale() == c->signedScale) continue;
    ComputeSignature(*c, sig);
    if (!SameSignature(sig, c->sig)) {
      c->shapeDirty = true;
      rebuildNeeded_ = true;
    }
  }
}

BodyRec* WorldImpl::FindOwner(const Collider& c) const {
  for (const GameObject* g = c.gameObject(); g; g = g->parent()) {
    Rigidbody* rb = g->GetComponent<Rigidbody>();
    if (rb && rb->record_ && !rb->record_->dead && rb->world_ && &rb->world_->impl() == this) return rb->record_;
  }
  return nullptr;
}

void WorldImpl::ResolvePlacements() {
  structureDirty_ = false;
  for (auto& c : colliders_) {
    if (c->dead) continue;
    BodyRec* owner = FindOwner(*c->collider);
    bool trigger = c->collider->isTrigger_;
    c->chain = ChainOf(c->collider->gameObject());
    if (c->placed && c->owner == owner && c->trigger == trigger) continue;
    Unplace(*c);
    c->owner = owner;
    c->trigger = trigger;
    c->placed = true;
    c->shapeDirty = true;
    if (!c->standalone()) MarkBodyDirty(*owner);
    rebuildNeeded_ = true;
  }
}

void WorldImpl::Unplace(ColliderRec& c) {
  if (!c.placed) return;
  if (c.standalone()) {
    RemoveObjectFromWorld(c);
    c.object.reset();
  } else if (c.owner && !c.owner->dead) {
    MarkBodyDirty(*c.owner);
  }
  c.placed = false;
  c.childIndex = -1;
}

void WorldImpl::MarkBodyDirty(BodyRec& b) {
  b.dirty = true;
  rebuildNeeded_ = true;
  // Out of the world until rebuilt: nothing may reach its old shapes.
  if (b.inWorld) RemoveBodyFromWorld(b);
}

void WorldImpl::Rebuild() {
  rebuildNeeded_ = false;
  for (auto& c : colliders_) {
    if (c->dead || !c->placed || !c->shapeDirty) continue;
    if (c->standalone())
      RemoveObjectFromWorld(*c);
    else
      MarkBodyDirty(*c->owner);
    BuildShape(*c);
    c->shapeDirty = false;
  }
  for (auto& c : colliders_)
    if (!c->dead && c->placed && c->standalone() && !c->inWorld) PlaceStandalone(*c);
  for (auto& b : bodies_)
    if (!b->dead && b->dirty) RebuildBody(*b);
}

bool WorldImpl::PoseFree(const ColliderRec& c) {
  return c.standalone() || c.owner->rb->gameObject() == c.collider->gameObject();
}

void WorldImpl::ComputeSignature(ColliderRec& c, ShapeSignature& sig) const {
  const GameObject* go = c.collider->gameObject();
  const Transform& t = go->transform();
  Vec3 scale = t.lossyScale();
  c.signedScale = scale;
  sig.kind = c.collider->shape();
  sig.size = c.collider->ScaledSize(glm::abs(scale));
  sig.center = c.collider->center() * scale;
  sig.relPos = Vec3(0.0f);
  sig.relRot = math::kIdentity;
  if (!PoseFree(c)) {
    const Transform& bt = c.owner->rb->transform();
    Quat inv = glm::inverse(bt.rotation());
    sig.relPos = inv * (t.position() - bt.position());
    sig.relRot = glm::normalize(inv * t.rotation());
  }
}

void WorldImpl::BuildShape(ColliderRec& c) {
  ComputeSignature(c, c.sig);
  const Vec3& s = c.sig.size;
  switch (c.sig.kind) {
    case ColliderShape::Capsule: {
      float r = std::max(s.x, kMinSize);
      float half = std::max(0.0f, 0.5f * s.y - r);  // below 2r high it is a sphere
      c.shape = std::make_unique<btCapsuleShape>(r, 2.0f * half);
      c.builtSize = {r, half, 0.0f};
      c.volume = math::kPi * r * r * (2.0f * half + 4.0f / 3.0f * r);
      c.minExtent = r;
      break;
    }
    case ColliderShape::Sphere: {
      float r = std::max(s.x, kMinSize);
      c.shape = std::make_unique<btSphereShape>(r);
      c.builtSize = {r, 0.0f, 0.0f};
      c.volume = 4.0f / 3.0f * math::kPi * r * r * r;
      c.minExtent = r;
      break;
    }
    case ColliderShape::Box: {
      Vec3 h = glm::max(s, Vec3(kMinSize));
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      float smallest = std::min({h.x, h.y, h.z});
      box->setMargin(std::min(0.04f, 0.2f * smallest));  // the margin lies inside the box
      c.shape = std::move(box);
      c.builtSize = h;
      c.volume = 8.0f * h.x * h.y * h.z;
      c.minExtent = smallest;
      break;
    }
  }
  if (c.standalone())
    c.local = btTransform(btQuaternion::getIdentity(), ToBt(c.sig.center));
  else
    c.local = btTransform(ToBt(c.sig.relRot), ToBt(c.sig.relPos + c.sig.relRot * c.sig.center));
}

void WorldImpl::PlaceStandalone(ColliderRec& c) {
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserPointer(static_cast<Unit*>(&c));
  }
  c.object->setCollisionShape(c.shape.get());
  int flags = c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.object->setCollisionFlags(flags);
  c.object->setFriction(c.collider->friction_);
  c.object->setRestitution(c.collider->bounciness_);
  const Transform& t = c.collider->transform();
  c.object->setWorldTransform(ToBt(t.position(), t.rotation()) * c.local);
  c.seenVersion = t.version();
  world_->addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // Added without the contact margin round its box; the steps keep only
  // dynamic bodies' boxes up to date (DynamicsWorld).
  world_->updateSingleAabb(c.object.get());
  if (c.owner) c.object->forceActivationState(DISABLE_DEACTIVATION);
  c.inWorld = true;
}

void WorldImpl::RebuildBody(BodyRec& b) {
  if (b.inWorld) RemoveBodyFromWorld(b);
  b.solids.clear();
  for (auto& c : colliders_)
    if (!c->dead && c->placed && !c->standalone() && c->owner == &b) b.solids.push_back(c.get());

  // Centre of mass: the solids' centres weighted by volume.
  Vec3 com(0.0f);
  float volume = 0.0f;
  for (ColliderRec* s : b.solids) {
    com += ToVec(s->local.getOrigin()) * s->volume;
    volume += s->volume;
  }
  if (volume > 0.0f) com /= volume;

  const int n = static_cast<int>(b.solids.size());
  // One solid centred on the body, unturned: the body's shape as it is.
  bool direct = n == 1 && std::fabs(b.solids[0]->local.getRotation().w()) >= 1.0f - 1.0e-6f;
  std::unique_ptr<btCompoundShape> compound;
  if (!direct) compound = std::make_unique<btCompoundShape>(true, std::max(1, n));
  btVector3 inertia(0, 0, 0);
  float minExtent = 0.0f;
  for (int i = 0; i < n; ++i) {
    ColliderRec* s = b.solids[i];
    btTransform t = s->local;
    t.setOrigin(t.getOrigin() - ToBt(com));
    if (direct) t.setIdentity();
    s->inBody = t;
    if (compound) compound->addChildShape(t, s->shape.get());
    s->childIndex = i;
    minExtent = i == 0 ? s->minExtent : std::min(minExtent, s->minExtent);
    // Inertia per unit of mass: each solid's share, moved to the centre of mass.
    float share = volume > 0.0f ? s->volume / volume : 1.0f / static_cast<float>(n);
    btVector3 li;
    s->shape->calculateLocalInertia(share, li);
    const btVector3& d = t.getOrigin();
    li +=
        share * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(), d.x() * d.x() + d.y() * d.y());
    inertia += li;
  }
  if (n == 0) inertia.setValue(0.1f, 0.1f, 0.1f);

  Vec3 oldCom = b.com;
  b.com = com;
  b.comOffset = btTransform(btQuaternion::getIdentity(), ToBt(com));
  b.inertiaPerMass = inertia;
  b.minExtent = minExtent;
  b.body->setCollisionShape(direct ? static_cast<btCollisionShape*>(b.solids[0]->shape.get()) : compound.get());
  b.compound = std::move(compound);

  btTransform pose = BodyTransformOf(b);
  if (b.kinematic) {
    // Keep the motion since the last step (its velocity) across the rebuild.
    btTransform from = b.body->getInterpolationWorldTransform();
    from.setOrigin(from.getOrigin() + from.getBasis() * ToBt(com - oldCom));
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(from);
  } else {
    b.body->setCenterOfMassTransform(pose);
  }
  b.seenVersion = b.rb->transform().version();
  ApplyMaterial(b);
  b.dirty = false;
  ApplyBodyMode(b);
  AddBodyToWorld(b);
}

void WorldImpl::ApplyMaterial(BodyRec& b) {
  float friction = 0.6f, bounciness = 0.0f;
  if (!b.solids.empty()) {
    friction = b.solids.front()->collider->friction_;
    bounciness = b.solids.front()->collider->bounciness_;
  }
  b.body->setFriction(friction);
  b.body->setRestitution(bounciness);
}

void WorldImpl::AddBodyToWorld(BodyRec& b) {
  world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  world_->updateSingleAabb(b.body.get());
  b.body->forceActivationState(DISABLE_DEACTIVATION);  // bodies never sleep
  b.inWorld = true;
}

void WorldImpl::RemoveBodyFromWorld(BodyRec& b) {
  world_->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void WorldImpl::RemoveObjectFromWorld(ColliderRec& c) {
  if (!c.inWorld) return;
  world_->removeCollisionObject(c.object.get());
  c.inWorld = false;
}

btTransform WorldImpl::BodyTransformOf(const BodyRec& b) const {
  const Transform& t = b.rb->transform();
  return ToBt(t.position(), t.rotation()) * b.comOffset;
}

void WorldImpl::ResolveJoints() {
  auto recordOf = [this](Rigidbody* r) -> BodyRec* {
    if (!r || !r->record_ || r->record_->dead || !r->world_ || &r->world_->impl() != this) return nullptr;
    return r->record_;
  };
  for (auto& j : joints_) {
    if (j->dead) continue;
    FixedJoint& fj = *j->joint;
    j->a = recordOf(fj.gameObject()->GetComponent<Rigidbody>());
    j->b = recordOf(fj.connectedBody_.get());
    if (j->a == j->b) j->b = nullptr;
    if (!j->a || !j->b) continue;
    if (j->captured && j->capturedA == j->a->seq && j->capturedB == j->b->seq &&
        j->capturedConnection == fj.connection_)
      continue;
    // Connect at the relative pose the two have now.
    const Transform& ta = j->a->rb->transform();
    const Transform& tb = j->b->rb->transform();
    Quat invB = glm::inverse(tb.rotation());
    j->anchorInB = invB * (ta.position() - tb.position());
    j->relRot = glm::normalize(invB * ta.rotation());
    j->captured = true;
    j->capturedA = j->a->seq;
    j->capturedB = j->b->seq;
    j->capturedConnection = fj.connection_;
  }
}

void WorldImpl::SyncPoses() {
  for (auto& b : bodies_) {
    if (b->dead || !b->inWorld) continue;
    const Transform& t = b->rb->transform();
    std::uint64_t v = t.version();
    if (v == b->seenVersion) continue;
    b->seenVersion = v;
    btTransform pose = BodyTransformOf(*b);
    if (b->kinematic) {
      // Followed: its velocity comes from the motion since the last step,
      // unless it jumped (a teleport).
      btVector3 jump = pose.getOrigin() - b->body->getInterpolationWorldTransform().getOrigin();
      b->body->setWorldTransform(pose);
      if (jump.length2() > kTeleportDistance * kTeleportDistance) b->body->setInterpolationWorldTransform(pose);
    } else {
      // Moved by somebody else: a teleport that keeps the velocity.
      b->body->setCenterOfMassTransform(pose);
    }
    world_->updateSingleAabb(b->body.get());
  }
  for (auto& c : colliders_) {
    if (c->dead || !c->inWorld) continue;
    const Transform& t = c->collider->transform();
    std::uint64_t v = t.version();
    if (v == c->seenVersion) continue;
    c->seenVersion = v;
    c->object->setWorldTransform(ToBt(t.position(), t.rotation()) * c->local);
    world_->updateSingleAabb(c->object.get());
  }
}

void WorldImpl::UpdateUnitLayers() {
  for (auto& b : bodies_) {
    if (b->dead) continue;
    std::uint32_t m = 0;
    for (ColliderRec* s : b->solids) m |= LayerBit(LayerOf(*s));
    b->layers = m;
  }
  for (auto& c : colliders_)
    if (!c->dead && c->placed && c->standalone()) c->layers = LayerBit(LayerOf(*c));
}

}  // namespace engine::physics_detail
