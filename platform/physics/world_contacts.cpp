// Which pairs touch, and telling the objects when a pair starts touching.
//
// Pairs are filtered twice: the broadphase drops pairs that can never touch
// (two static pieces, two parts of one body); every step the dispatcher asks
// the world about the rest (kinematic flags, joints, the layer matrix), so
// changes take effect at the next step. A filtered pair loses its contact
// points at once, and starts touching anew when it is allowed again.
#include <algorithm>
#include <bit>

#include "platform/core/gameobject.h"
#include "platform/physics/bullet_world.h"

namespace engine::physics_detail {
namespace {

class Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(WorldImpl& world, btCollisionConfiguration* config) : btCollisionDispatcher(config), world_(world) {
    setNearCallback(&Dispatcher::Near);
    RegisterConvexBoxContacts(*this);
  }

  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    Unit* ua = WorldImpl::UnitOf(a);
    Unit* ub = WorldImpl::UnitOf(b);
    return ua && ub && world_.PairAllowed(*ua, *ub);
  }

 private:
  static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto& self = static_cast<Dispatcher&>(d);
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!self.needsCollision(o0, o1)) {
      self.ClearManifolds(pair);
      return;
    }
    if (self.TriggerTouch(pair, *o0, *o1)) return;
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    if (!pair.m_algorithm) pair.m_algorithm = d.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return;
    btManifoldResult result(&w0, &w1);
    pair.m_algorithm->processCollision(&w0, &w1, info, &result);
    // A body's colliders may sit on several layers: drop the points between
    // colliders whose layers ignore each other.
    if (std::popcount(WorldImpl::UnitOf(o0)->layers) > 1 || std::popcount(WorldImpl::UnitOf(o1)->layers) > 1)
      self.DropIgnoredPoints(pair);
  }

  // A trigger with one collider against one collider: whether they touch is
  // all it needs, found without contact points. False: not answered here.
  bool TriggerTouch(btBroadphasePair& pair, const btCollisionObject& o0, const btCollisionObject& o1) {
    Unit& u0 = *WorldImpl::UnitOf(&o0);
    Unit& u1 = *WorldImpl::UnitOf(&o1);
    if (!WorldImpl::IsTrigger(u0) && !WorldImpl::IsTrigger(u1)) return false;
    ColliderRec* c0 = WorldImpl::OnlyCollider(u0);
    ColliderRec* c1 = WorldImpl::OnlyCollider(u1);
    if (!c0 || !c1) return false;
    const std::optional<bool> touch = ShapesWithin(o0, o1, kTouchDistance);
    if (!touch) return false;
    ClearManifolds(pair);
    if (*touch) world_.NoteTriggerTouch(*c0, *c1);
    return true;
  }

  void ClearManifolds(btBroadphasePair& pair) {
    if (!pair.m_algorithm) return;
    manifolds_.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds_);
    for (int i = 0; i < manifolds_.size(); ++i) manifolds_[i]->clearManifold();
  }

  void DropIgnoredPoints(btBroadphasePair& pair) {
    manifolds_.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds_);
    for (int m = 0; m < manifolds_.size(); ++m) {
      btPersistentManifold* man = manifolds_[m];
      Unit* u0 = WorldImpl::UnitOf(man->getBody0());
      Unit* u1 = WorldImpl::UnitOf(man->getBody1());
      for (int i = man->getNumContacts() - 1; i >= 0; --i) {
        const btManifoldPoint& pt = man->getContactPoint(i);
        ColliderRec* c0 = WorldImpl::ColliderAt(*u0, pt.m_index0);
        ColliderRec* c1 = WorldImpl::ColliderAt(*u1, pt.m_index1);
        if (c0 && c1 && !LayersCollide(world_.layers(), WorldImpl::LayerOf(*c0), WorldImpl::LayerOf(*c1)))
          man->removeContactPoint(i);
      }
    }
  }

  WorldImpl& world_;
  btManifoldArray manifolds_;
};

class OverlapFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    Unit* a = WorldImpl::UnitOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    Unit* b = WorldImpl::UnitOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    return a && b && WorldImpl::StructurallyAllowed(*a, *b);
  }
};

// The components of `g` that hear contacts: enabled ones on an active object.
template <class Fn>
void ForEachListener(GameObject* g, const std::shared_ptr<bool>& alive, Fn fn) {
  if (!g) return;
  std::vector<Component*> comps;
  comps.reserve(g->components().size());
  for (const auto& c : g->components()) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!*alive) return;  // a handler unloaded the scene
    if (c->alive() && c->awake() && c->isActiveAndEnabled()) fn(*c);
  }
}

}  // namespace

std::unique_ptr<btCollisionDispatcher> MakeDispatcher(WorldImpl& world, btCollisionConfiguration* config) {
  return std::make_unique<Dispatcher>(world, config);
}

std::unique_ptr<btOverlapFilterCallback> MakeOverlapFilter() { return std::make_unique<OverlapFilter>(); }

// ---- pair rules -------------------------------------------------------------------

BodyRec* WorldImpl::OwnerOf(Unit& u) {
  return u.isBody ? static_cast<BodyRec*>(&u) : static_cast<ColliderRec&>(u).owner;
}

bool WorldImpl::IsTrigger(const Unit& u) { return !u.isBody && static_cast<const ColliderRec&>(u).trigger; }

bool WorldImpl::StructurallyAllowed(Unit& a, Unit& b) {
  BodyRec* ba = OwnerOf(a);
  BodyRec* bb = OwnerOf(b);
  if (!ba && !bb) return false;  // static scenery never touches itself
  return ba != bb;               // nor does a body touch its own colliders
}

bool WorldImpl::PairAllowed(Unit& a, Unit& b) const {
  if (!StructurallyAllowed(a, b)) return false;
  BodyRec* ba = OwnerOf(a);
  BodyRec* bb = OwnerOf(b);
  if (!IsTrigger(a) && !IsTrigger(b)) {
    // Solid against solid needs a body that contacts can push.
    bool da = ba && !ba->kinematic;
    bool db = bb && !bb->kinematic;
    if (!da && !db) return false;
    if (ba && bb)
      for (const auto& j : joints_)
        if (j->active() && !j->joint->enableCollision_ && ((j->a == ba && j->b == bb) || (j->a == bb && j->b == ba)))
          return false;
  }
  // Some layer of one side meets some layer of the other.
  for (std::uint32_t m = a.layers; m; m &= m - 1)
    if (b.layers & ~layers_.ignore[std::countr_zero(m)]) return true;
  return false;
}

ColliderRec* WorldImpl::ColliderAt(Unit& u, int index) {
  if (!u.isBody) return static_cast<ColliderRec*>(&u);
  auto& b = static_cast<BodyRec&>(u);
  if (b.solids.empty()) return nullptr;
  if (index < 0 || index >= static_cast<int>(b.solids.size())) index = 0;
  return b.solids[index];
}

ColliderRec* WorldImpl::OnlyCollider(Unit& u) {
  if (!u.isBody) return static_cast<ColliderRec*>(&u);
  auto& b = static_cast<BodyRec&>(u);
  return b.solids.size() == 1 ? b.solids.front() : nullptr;
}

int WorldImpl::LayerOf(const ColliderRec& c) { return c.collider->gameObject()->layer(); }

GameObject* WorldImpl::BodyObject(const ColliderRec& c) {
  return c.owner ? c.owner->rb->gameObject() : c.collider->gameObject();
}

// ---- touches ------------------------------------------------------------------------

void WorldImpl::GatherTouches() {
  touches_.clear();
  btBroadphasePairArray& pairs = broadphase_->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    btBroadphasePair& p = pairs[i];
    if (!p.m_algorithm) continue;
    manifolds_.resize(0);
    p.m_algorithm->getAllContactManifolds(manifolds_);
    for (int m = 0; m < manifolds_.size(); ++m) {
      btPersistentManifold* man = manifolds_[m];
      if (man->getNumContacts() == 0) continue;
      Unit* u0 = UnitOf(man->getBody0());
      Unit* u1 = UnitOf(man->getBody1());
      for (int k = 0; k < man->getNumContacts(); ++k) {
        const btManifoldPoint& pt = man->getContactPoint(k);
        // Touching, or about to: the solver stopped them short of each other this step.
        if (pt.getDistance() > kTouchDistance && !(pt.getAppliedImpulse() > 0.0f)) continue;
        ColliderRec* c0 = ColliderAt(*u0, pt.m_index0);
        ColliderRec* c1 = ColliderAt(*u1, pt.m_index1);
        if (!c0 || !c1 || c0 == c1 || c0->dead || c1->dead) continue;
        Vec3 normal = ToVec(pt.m_normalWorldOnB);  // from body 1 toward body 0
        Vec3 on0 = ToVec(pt.getPositionWorldOnA()), on1 = ToVec(pt.getPositionWorldOnB());
        std::uint64_t k0 = TouchKey(*c0), k1 = TouchKey(*c1);
        if (k0 < k1)
          touches_.push_back({k0, k1, c0, c1, on0, on1, normal, pt.getDistance()});
        else
          touches_.push_back({k1, k0, c1, c0, on1, on0, -normal, pt.getDistance()});
      }
    }
  }
  touches_.insert(touches_.end(), triggerTouches_.begin(), triggerTouches_.end());
  triggerTouches_.clear();
  // One touch per pair (its deepest point), in a fixed order.
  std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
    if (x.keyA != y.keyA) return x.keyA < y.keyA;
    if (x.keyB != y.keyB) return x.keyB < y.keyB;
    return x.distance < y.distance;
  });
  touches_.erase(std::unique(touches_.begin(), touches_.end(),
                             [](const Touch& x, const Touch& y) { return x.keyA == y.keyA && x.keyB == y.keyB; }),
                 touches_.end());
}

void WorldImpl::NoteTriggerTouch(ColliderRec& a, ColliderRec& b) {
  if (&a == &b || a.dead || b.dead) return;
  const std::uint64_t ka = TouchKey(a), kb = TouchKey(b);
  if (ka < kb)
    triggerTouches_.push_back({ka, kb, &a, &b});
  else
    triggerTouches_.push_back({kb, ka, &b, &a});
}

void WorldImpl::RecordOverlaps(float dt) {
  if (overlapDepth_ <= 0.0f) return;
  overlaps_.clear();
  decltype(overlapSince_) since;
  // The touches hold each pair's deepest point; pairs reach them only when
  // the contact filter lets them push each other, so joined pairs, ignored
  // layers and kinematic-against-still pairs are already out.
  for (const Touch& t : touches_) {
    if (t.a->trigger || t.b->trigger || -t.distance <= overlapDepth_) continue;
    bool kinematic = (t.a->owner && t.a->owner->kinematic) || (t.b->owner && t.b->owner->kinematic);
    if (kinematic) continue;
    // Touches and the list of the last step are both in key order.
    auto key = std::make_pair(t.keyA, t.keyB);
    auto it = std::lower_bound(overlapSince_.begin(), overlapSince_.end(), key,
                               [](const auto& e, const auto& k) { return e.first < k; });
    long first = it != overlapSince_.end() && it->first == key ? it->second : steps_;
    since.emplace_back(key, first);
    bool aMoves = t.a->owner != nullptr;
    const ColliderRec& moving = aMoves ? *t.a : *t.b;
    const ColliderRec& other = aMoves ? *t.b : *t.a;
    overlaps_.push_back({moving.collider, other.collider, -t.distance, aMoves ? t.pointOnA : t.pointOnB,
                         static_cast<float>(steps_ - first) * dt});
  }
  overlapSince_ = std::move(since);
}

bool WorldImpl::TouchStillValid(const Touch& t) const {
  if (t.a->dead || t.b->dead || !t.a->placed || !t.b->placed) return false;
  if (TouchKey(*t.a) != t.keyA || TouchKey(*t.b) != t.keyB) return false;
  Unit& ua = t.a->standalone() ? static_cast<Unit&>(*t.a) : static_cast<Unit&>(*t.a->owner);
  Unit& ub = t.b->standalone() ? static_cast<Unit&>(*t.b) : static_cast<Unit&>(*t.b->owner);
  return PairAllowed(ua, ub) && LayersCollide(layers_, LayerOf(*t.a), LayerOf(*t.b));
}

void WorldImpl::DeliverTouches() {
  std::shared_ptr<bool> alive = alive_;
  delivering_ = true;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> next;
  next.reserve(touches_.size());
  // Handlers may change the world (a query syncs it), but touches_ stays.
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    const Touch t = touches_[i];
    // Checked at delivery: an earlier handler may have ignored a layer pair,
    // disabled a collider or turned it trigger.
    if (!TouchStillValid(t)) continue;
    auto key = std::make_pair(t.keyA, t.keyB);
    next.push_back(key);
    if (std::binary_search(touching_.begin(), touching_.end(), key)) continue;
    DeliverEnter(t);
    if (!*alive) return;
  }
  delivering_ = false;
  touching_ = std::move(next);
}

void WorldImpl::DeliverEnter(const Touch& t) {
  std::shared_ptr<bool> alive = alive_;
  Collider* ca = t.a->collider;
  Collider* cb = t.b->collider;
  if (t.a->trigger || t.b->trigger) {
    // A trigger's own object hears it; a solid collider's body object does.
    GameObject* oa = t.a->trigger ? ca->gameObject() : BodyObject(*t.a);
    GameObject* ob = t.b->trigger ? cb->gameObject() : BodyObject(*t.b);
    ForEachListener(oa, alive, [cb](Component& c) { c.OnTriggerEnter(cb); });
    if (!*alive) return;
    ForEachListener(ob, alive, [ca](Component& c) { c.OnTriggerEnter(ca); });
    return;
  }
  Vec3 va = t.a->owner ? t.a->owner->stepVelocity : Vec3(0.0f);
  Vec3 vb = t.b->owner ? t.b->owner->stepVelocity : Vec3(0.0f);
  GameObject* oa = BodyObject(*t.a);
  GameObject* ob = BodyObject(*t.b);
  Collision forA;
  forA.gameObject = ob;
  forA.collider = cb;
  forA.point = t.pointOnB;  // where it met the other's surface
  forA.normal = t.normal;
  forA.relativeVelocity = vb - va;
  Collision forB;
  forB.gameObject = oa;
  forB.collider = ca;
  forB.point = t.pointOnA;
  forB.normal = -t.normal;
  forB.relativeVelocity = va - vb;
  ForEachListener(oa, alive, [&forA](Component& c) { c.OnCollisionEnter(forA); });
  if (!*alive) return;
  ForEachListener(ob, alive, [&forB](Component& c) { c.OnCollisionEnter(forB); });
}

}  // namespace engine::physics_detail
