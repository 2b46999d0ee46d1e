// Ray and box casts with the engine's rules: the first solid hit on a layer of
// the mask; what contains the ray's start or overlaps the box at its start is
// passed through; triggers are never hit.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/bullet_world.h"

namespace engine::physics_detail {
namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Layers a unit offers to a query with `mask` (triggers offer nothing).
bool UnitMayHit(const Unit& u, std::uint32_t mask) {
  if (WorldImpl::IsTrigger(u)) return false;
  return (u.layers & mask) != 0;
}

bool ColliderMayHit(const ColliderRec* c, std::uint32_t mask) {
  return c && !c->trigger && (LayerBit(WorldImpl::LayerOf(*c)) & mask) != 0;
}

int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : 0; }

class RayCallback final : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(const WorldImpl& world, const Vec3& origin, std::uint32_t mask)
      : world_(world), origin_(origin), mask_(mask) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    Unit* u = WorldImpl::UnitOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!u || !UnitMayHit(*u, mask_)) return false;
    // A single collider around the start is passed through whatever the ray
    // meets in it (a player's ground ray starts inside its own capsule).
    ColliderRec* only = WorldImpl::OnlyCollider(*u);
    return !only || !world_.ContainsPoint(*only, origin_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Unit* u = WorldImpl::UnitOf(r.m_collisionObject);
    ColliderRec* c = u ? WorldImpl::ColliderAt(*u, ChildIndex(r.m_localShapeInfo)) : nullptr;
    if (!ColliderMayHit(c, mask_) || world_.ContainsPoint(*c, origin_)) return m_closestHitFraction;
    best = c;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }

  ColliderRec* best = nullptr;
  btVector3 normal{0, 1, 0};

 private:
  const WorldImpl& world_;
  Vec3 origin_;
  std::uint32_t mask_;
};

class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCallback(const WorldImpl& world, const btConvexShape& shape, const btTransform& from, const btTransform& to,
                std::uint32_t mask)
      : world_(world), shape_(shape), from_(from), to_(to.getOrigin()), mask_(mask) {
    btVector3 lo, hi;
    shape.getAabb(from, lo, hi);
    reach_ = (hi - lo) * 0.5f;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    Unit* u = WorldImpl::UnitOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!u || !UnitMayHit(*u, mask_)) return false;
    // The moving shape's box, slid along the way, must meet the candidate's
    // own box (the broadphase's are roomy ahead of moving bodies) before
    // the costly cast is tried.
    btScalar along = 1.0f;
    btVector3 normal;
    return btRayAabb(from_.getOrigin(), to_, proxy->m_aabbMin - reach_, proxy->m_aabbMax + reach_, along, normal);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    Unit* u = WorldImpl::UnitOf(r.m_hitCollisionObject);
    ColliderRec* c = u ? WorldImpl::ColliderAt(*u, ChildIndex(r.m_localShapeInfo)) : nullptr;
    if (!ColliderMayHit(c, mask_) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    if (world_.OverlapsShape(*c, shape_, from_)) return m_closestHitFraction;
    best = c;
    m_closestHitFraction = r.m_hitFraction;
    point = r.m_hitPointLocal;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }

  ColliderRec* best = nullptr;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};

 private:
  const WorldImpl& world_;
  const btConvexShape& shape_;
  btTransform from_;
  btVector3 to_;
  btVector3 reach_;  // half size of the moving shape's box
  std::uint32_t mask_;
};

// The first t in [0, 1] where a + t d (starting outside) meets the sphere of
// radius r around c, if before `best`.
bool SphereEntry(const btVector3& a, const btVector3& d, const btVector3& c, btScalar r, btScalar& best) {
  const btVector3 o = a - c;
  const btScalar dd = d.length2();
  const btScalar k = o.length2() - r * r;
  const btScalar b = o.dot(d);
  const btScalar disc = b * b - dd * k;
  if (b >= 0.0f || disc < 0.0f) return false;  // moving away, or passing by
  const btScalar t = (-b - std::sqrt(disc)) / dd;
  if (t > best) return false;
  best = t;
  return true;
}

// The same for a capsule around the segment p0..p1 (outside it): the round
// side's entry where it lies between the ends, else an end's sphere.
bool CapsuleEntry(const btVector3& a, const btVector3& d, const btVector3& p0, const btVector3& p1, btScalar r,
                  btScalar& best) {
  const btVector3 axis = p1 - p0, o = a - p0;
  const btScalar aa = axis.length2(), ad = axis.dot(d), ao = axis.dot(o);
  const btScalar A = aa * d.length2() - ad * ad;
  const btScalar B = aa * o.dot(d) - ao * ad;
  const btScalar C = aa * o.length2() - ao * ao - r * r * aa;
  bool hit = false;
  if (A > 1.0e-12f * aa) {  // not along the axis
    const btScalar disc = B * B - A * C;
    if (disc >= 0.0f && B < 0.0f) {
      const btScalar t = (-B - std::sqrt(disc)) / A;
      const btScalar along = ao + t * ad;
      if (along > 0.0f && along < aa && t <= best) {
        best = t;
        hit = true;
      }
    }
  }
  hit = SphereEntry(a, d, p0, r, best) || hit;
  return SphereEntry(a, d, p1, r, best) || hit;
}

// Where a ray meets a box, a sphere or a capsule, solved exactly; Bullet's
// iterative cast is used for every other shape and for a box's rounded edges
// (its margin). Exact hits keep a flat face's normal exact: the iterative
// cast tilted a player's ground normal by up to 1e-4, and it cost many times
// more for a capsule (players stand close together). False: not solved here.
bool ExactRayHit(const btCollisionObject& o, const btVector3& from, const btVector3& to, btScalar& fraction,
                 btVector3& normal, bool& hits) {
  const btCollisionShape* shape = o.getCollisionShape();
  const btTransform& pose = o.getWorldTransform();
  const btVector3 a = pose.invXform(from);
  const btVector3 d = pose.invXform(to) - a;  // rotation only: the pose has no scale
  hits = false;
  if (!(d.length2() > 0.0f)) return false;
  if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
    if (a.length2() <= r * r) return false;  // starts inside
    btScalar t = 1.0f;
    if (!SphereEntry(a, d, btVector3(0, 0, 0), r, t)) return true;
    fraction = t;
    normal = pose.getBasis() * ((a + d * t) / r);
    hits = true;
    return true;
  }
  if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto* capsule = static_cast<const btCapsuleShape*>(shape);
    const btScalar r = capsule->getRadius();
    if (!(capsule->getHalfHeight() > 0.0f)) return false;  // a ball: Bullet's cast
    btVector3 p1(0, 0, 0);
    p1[capsule->getUpAxis()] = capsule->getHalfHeight();
    const btVector3 p0 = -p1;
    // The nearest point of the axis to the start: inside is left to Bullet.
    const btVector3 axis = p1 - p0;
    const btScalar s = std::clamp((a - p0).dot(axis) / axis.length2(), btScalar(0), btScalar(1));
    if ((a - (p0 + axis * s)).length2() <= r * r) return false;
    btScalar t = 1.0f;
    if (!CapsuleEntry(a, d, p0, p1, r, t)) return true;
    const btVector3 p = a + d * t;
    const btScalar at = std::clamp((p - p0).dot(axis) / axis.length2(), btScalar(0), btScalar(1));
    fraction = t;
    normal = pose.getBasis() * (p - (p0 + axis * at)).normalized();
    hits = true;
    return true;
  }
  if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const auto* box = static_cast<const btBoxShape*>(shape);
  const btVector3 outer = box->getHalfExtentsWithMargin();
  const btVector3 inner = box->getHalfExtentsWithoutMargin();
  // Slabs: the latest entry and the earliest exit.
  btScalar enter = -1.0f, leave = 1.0f;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1.0e-12f) {
      if (std::fabs(a[i]) > outer[i]) return true;  // parallel and outside
      continue;
    }
    btScalar t0 = (-outer[i] - a[i]) / d[i], t1 = (outer[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    leave = std::min(leave, t1);
  }
  if (axis < 0 || enter < 0.0f) return false;  // starts inside a slab's box: let Bullet decide
  if (enter > leave || enter > 1.0f) return true;
  const btVector3 p = a + d * enter;
  for (int i = 0; i < 3; ++i)
    if (i != axis && std::fabs(p[i]) > inner[i]) return false;  // a rounded edge or corner
  btVector3 n(0, 0, 0);
  n[axis] = d[axis] < 0.0f ? 1.0f : -1.0f;
  fraction = enter;
  normal = pose.getBasis() * n;
  hits = true;
  return true;
}

// Bullet's ray walk over the broadphase, with the exact shapes above.
class RayWalk final : public btBroadphaseRayCallback {
 public:
  RayWalk(const btVector3& from, const btVector3& to, RayCallback& cb) : from_(from), to_(to), cb_(cb) {
    fromT_.setIdentity();
    fromT_.setOrigin(from);
    toT_.setIdentity();
    toT_.setOrigin(to);
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = dir.dot(to - from);
  }

  // Bullet's ray walk over the broadphase's two trees (moving, then resting),
  // node for node: a node's second child first, so that hits come in the
  // same order. Done here because a ray has no box to widen the nodes by
  // (Bullet subtracts a zero box, which changes no bound) and to spare two
  // virtual calls a leaf.
  void Walk(const btDbvtBroadphase& tree, std::vector<const btDbvtNode*>& stack) {
    // The ray's constants in locals, which the tree's stores cannot touch.
    const btVector3 from = from_, inverse = m_rayDirectionInverse;
    const unsigned int signs[3] = {m_signs[0], m_signs[1], m_signs[2]};
    const btScalar lambdaMax = m_lambda_max;
    for (const btDbvt& set : tree.m_sets) {
      if (!set.m_root) continue;
      stack.assign(1, set.m_root);
      while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
        btScalar enter = 1.0f;
        if (!btRayAabb2(from, inverse, signs, bounds, enter, 0.0f, lambdaMax)) continue;
        if (node->isinternal()) {
          stack.push_back(node->childs[0]);
          stack.push_back(node->childs[1]);
        } else {
          process(static_cast<const btBroadphaseProxy*>(node->data));
        }
      }
    }
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (cb_.m_closestHitFraction == 0.0f) return false;
    // The tree's boxes are kept roomy ahead of moving bodies: the body's own
    // box first, which its shape lies in.
    const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
    btScalar enter = 0.0f;
    if (!btRayAabb2(from_, m_rayDirectionInverse, m_signs, bounds, enter, 0.0f, m_lambda_max)) return true;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!cb_.needsCollision(o->getBroadphaseHandle())) return true;
    btScalar fraction = 1.0f;
    btVector3 normal;
    bool hits = false;
    if (!ExactRayHit(*o, from_, to_, fraction, normal, hits)) {
      btCollisionWorld::rayTestSingle(fromT_, toT_, o, o->getCollisionShape(), o->getWorldTransform(), cb_);
    } else if (hits && fraction < cb_.m_closestHitFraction) {
      btCollisionWorld::LocalRayResult r(o, nullptr, normal, fraction);
      cb_.addSingleResult(r, true);
    }
    return true;
  }

 private:
  btVector3 from_, to_;
  btTransform fromT_, toT_;
  RayCallback& cb_;  // the final class: its checks are called directly
};

void FillHit(RaycastHit& hit, const ColliderRec& c, const Vec3& point, const btVector3& normal, const Vec3& dir,
             float distance) {
  Vec3 n = math::Normalized(ToVec(normal));
  if (glm::dot(n, dir) > 0.0f) n = -n;  // facing the query
  hit.point = point;
  hit.normal = n;
  hit.distance = distance;
  hit.collider = c.collider;
  hit.rigidbody = c.owner ? c.owner->rb : nullptr;
  hit.gameObject = WorldImpl::BodyObject(c);
}

}  // namespace

btTransform WorldImpl::ShapeTransform(const ColliderRec& c) const {
  if (c.standalone() && c.object) return c.object->getWorldTransform();
  if (c.owner) return c.owner->body->getWorldTransform() * c.inBody;
  return btTransform::getIdentity();
}

bool WorldImpl::ContainsPoint(const ColliderRec& c, const Vec3& p) const {
  btVector3 l = ShapeTransform(c).invXform(ToBt(p));
  const Vec3& s = c.builtSize;
  switch (c.sig.kind) {
    case ColliderShape::Sphere: return l.length2() < s.x * s.x;
    case ColliderShape::Capsule: {
      float y = std::clamp(static_cast<float>(l.y()), -s.y, s.y);
      return (l - btVector3(0, y, 0)).length2() < s.x * s.x;
    }
    case ColliderShape::Box: return std::fabs(l.x()) < s.x && std::fabs(l.y()) < s.y && std::fabs(l.z()) < s.z;
  }
  return false;
}

bool WorldImpl::OverlapsShape(const ColliderRec& c, const btConvexShape& shape, const btTransform& pose) const {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector gjk(&shape, c.shape.get(), &simplex, &epa);
  btGjkPairDetector::ClosestPointInput in;
  in.m_transformA = pose;
  in.m_transformB = ShapeTransform(c);
  btPointCollector out;
  gjk.getClosestPoints(in, out, nullptr);
  return out.m_hasResult && out.m_distance < 0.0f;
}

bool WorldImpl::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                        std::uint32_t layerMask) {
  float len = glm::length(direction);
  if (!(len > 1.0e-8f) || !(maxDistance > 0.0f) || !Finite(origin) || !Finite(direction)) return false;
  SyncForQuery();
  Vec3 d = direction / len;
  float dist = std::min(maxDistance, kMaxQueryDistance);
  RayCallback cb(*this, origin, layerMask);
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  RayWalk walk(ToBt(origin), ToBt(origin + d * dist), cb);
  walk.Walk(*broadphase_, rayStack_);
  if (!cb.best) return false;
  float at = cb.m_closestHitFraction * dist;
  FillHit(hit, *cb.best, origin + d * at, cb.normal, d, at);
  return true;
}

bool WorldImpl::BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                        const Quat& orientation, float maxDistance, std::uint32_t layerMask) {
  float len = glm::length(direction);
  if (!(len > 1.0e-8f) || !(maxDistance > 0.0f) || !Finite(center) || !Finite(direction) || !Finite(halfExtents))
    return false;
  SyncForQuery();
  Vec3 d = direction / len;
  float dist = std::min(maxDistance, kMaxQueryDistance);
  Vec3 h = glm::max(glm::abs(halfExtents), Vec3(1.0e-4f));
  btBoxShape box(ToBt(h));
  box.setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
  float ql = glm::length(orientation);
  Quat q = ql > 1.0e-6f ? orientation / ql : math::kIdentity;
  btTransform from(ToBt(q), ToBt(center));
  btTransform to(ToBt(q), ToBt(center + d * dist));
  SweepCallback cb(*this, box, from, to, layerMask);
  world_->convexSweepTest(&box, from, to, cb, 0.0f);
  if (!cb.best) return false;
  float at = cb.m_closestHitFraction * dist;
  FillHit(hit, *cb.best, ToVec(cb.point), cb.normal, d, at);
  return true;
}

}  // namespace engine::physics_detail
