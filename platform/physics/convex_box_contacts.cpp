// Contacts of spheres and capsules with boxes, the pairs of every player's
// footing and of the ball against the pitch, the boards and the goals.
//
// Bullet gives every shape a margin: a sphere is its centre grown by its
// radius, a capsule its axis grown by its radius, a box a smaller box grown
// by its margin. Two such shapes touch where their cores come within the sum
// of their margins, along the line between the cores' closest points, and
// those points are found exactly here. Bullet's iterative solver (GJK, and
// EPA when they overlap) is kept for cores that meet; it tilted a resting
// capsule's contact normal by up to 1e-4 and cost many times more.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <new>

#include "platform/physics/bullet_world.h"
#include "platform/physics/closest_points.h"

namespace engine::physics_detail {
namespace {

// Cores nearer than this leave the direction between them to Bullet.
constexpr float kCoreGap = 1.0e-4f;

// The core of a sphere or capsule, as a segment in world space.
bool RoundCore(const btCollisionObjectWrapper& w, btVector3& a, btVector3& b) {
  const btCollisionShape* shape = w.getCollisionShape();
  const btTransform& t = w.getWorldTransform();
  if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    a = b = t.getOrigin();
    return true;
  }
  if (shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
  const auto* capsule = static_cast<const btCapsuleShape*>(shape);
  btVector3 half(0, 0, 0);
  half[capsule->getUpAxis()] = capsule->getHalfHeight();
  a = t * half;
  b = t * -half;
  return true;
}

// Whether contacts of the pair push (false when either is a trigger).
bool Responds(const btCollisionObjectWrapper& w0, const btCollisionObjectWrapper& w1) {
  return w0.getCollisionObject()->hasContactResponse() && w1.getCollisionObject()->hasContactResponse();
}

class ConvexBoxAlgorithm final : public btCollisionAlgorithm {
 public:
  explicit ConvexBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci)
      : btCollisionAlgorithm(ci), manifold_(ci.m_manifold) {}
  ~ConvexBoxAlgorithm() override {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& info, btManifoldResult* out) override {
    if (!manifold_) {
      manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
      ownManifold_ = true;
    }
    out->setPersistentManifold(manifold_);
    if (!Exact(*w0, *w1, *out)) Iterative(*w0, *w1, info, *out);
    if (ownManifold_) out->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.0f;  // continuous collision is done by the world's sweeps
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
  }

 private:
  float MaxDistance(const btCollisionObjectWrapper& w0, const btCollisionObjectWrapper& w1,
                    const btManifoldResult& out) const {
    return w0.getCollisionShape()->getMargin() + w1.getCollisionShape()->getMargin() +
           manifold_->getContactBreakingThreshold() + out.m_closestPointDistanceThreshold;
  }

  bool Exact(const btCollisionObjectWrapper& w0, const btCollisionObjectWrapper& w1, btManifoldResult& out) {
    const bool boxFirst = w0.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper& roundW = boxFirst ? w1 : w0;
    const btCollisionObjectWrapper& boxW = boxFirst ? w0 : w1;
    btVector3 a, b;
    if (!RoundCore(roundW, a, b)) return false;
    const auto* box = static_cast<const btBoxShape*>(boxW.getCollisionShape());
    const btTransform& bt = boxW.getWorldTransform();
    const Vec3 half = ToVec(box->getHalfExtentsWithoutMargin());
    const Vec3 la = ToVec(bt.invXform(a)), lb = ToVec(bt.invXform(b));
    // The separating direction (from the box toward the round shape), the
    // distance of the two surfaces along it, and the cores' points.
    btVector3 n, roundCore, boxCore;
    btScalar gap = 0.0f;
    Vec3 onSegment, onBox;
    if (SegmentBoxClosest(la, lb, half, onSegment, onBox)) {
      roundCore = bt * ToBt(onSegment);
      boxCore = bt * ToBt(onBox);
      const btVector3 d = roundCore - boxCore;
      gap = d.length();
      if (gap < kCoreGap) return false;
      n = d / gap;
    } else if (la == lb || !Responds(w0, w1)) {
      // A centre inside the box leaves through the nearest face. A trigger
      // only asks whether they touch, so an axis through the box leaves by
      // its point nearest the box's centre; a solid one is Bullet's to solve.
      const Vec3 ab = lb - la;
      const float len2 = glm::dot(ab, ab);
      const Vec3 p = len2 > 0.0f ? la + ab * std::clamp(-glm::dot(la, ab) / len2, 0.0f, 1.0f) : la;
      if (glm::any(glm::greaterThan(glm::abs(p), half))) return false;
      int axis = 0;
      float depth = half.x - std::fabs(p.x);
      for (int i = 1; i < 3; ++i)
        if (half[i] - std::fabs(p[i]) < depth) {
          depth = half[i] - std::fabs(p[i]);
          axis = i;
        }
      btVector3 local(0, 0, 0);
      local[axis] = p[axis] < 0.0f ? -1.0f : 1.0f;
      Vec3 face = p;
      face[axis] = local[axis] * half[axis];
      roundCore = bt * ToBt(p);
      boxCore = bt * ToBt(face);
      n = bt.getBasis() * local;
      gap = -depth;
    } else {
      return false;
    }
    const btScalar roundMargin = roundW.getCollisionShape()->getMargin();
    const btScalar boxMargin = boxW.getCollisionShape()->getMargin();
    const btScalar distance = gap - roundMargin - boxMargin;
    const btScalar reach = MaxDistance(w0, w1, out);
    if (!(distance < 0.0f || distance * distance < reach * reach)) return true;
    // Bullet wants the normal from the pair's second shape toward its first,
    // and the point on the second shape's surface.
    if (boxFirst)
      out.addContactPoint(-n, roundCore - n * roundMargin, distance);
    else
      out.addContactPoint(n, boxCore + n * boxMargin, distance);
    return true;
  }

  // Bullet's own way for convex pairs.
  void Iterative(const btCollisionObjectWrapper& w0, const btCollisionObjectWrapper& w1, const btDispatcherInfo& info,
                 btManifoldResult& out) {
    const auto* s0 = static_cast<const btConvexShape*>(w0.getCollisionShape());
    const auto* s1 = static_cast<const btConvexShape*>(w1.getCollisionShape());
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(s0, s1, &simplex, &epa);
    gjk.setMinkowskiA(s0);
    gjk.setMinkowskiB(s1);
    btGjkPairDetector::ClosestPointInput input;
    const btScalar reach = MaxDistance(w0, w1, out);
    input.m_maximumDistanceSquared = reach * reach;
    input.m_transformA = w0.getWorldTransform();
    input.m_transformB = w1.getWorldTransform();
    gjk.getClosestPoints(input, out, info.m_debugDraw);
  }

  btPersistentManifold* manifold_ = nullptr;
  bool ownManifold_ = false;
};

struct ConvexBoxCreate final : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper*,
                                                 const btCollisionObjectWrapper*) override {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(ConvexBoxAlgorithm));
    return new (mem) ConvexBoxAlgorithm(ci);
  }
};

}  // namespace

void RegisterConvexBoxContacts(btCollisionDispatcher& dispatcher) {
  static ConvexBoxCreate create;
  for (int round : {SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}) {
    dispatcher.registerCollisionCreateFunc(round, BOX_SHAPE_PROXYTYPE, &create);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, round, &create);
  }
}

}  // namespace engine::physics_detail
