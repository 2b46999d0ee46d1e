// Whether a trigger touches what it overlaps, without contact points: a
// trigger only reports that a touch began, and most pairs of a step are
// triggers (every player's pick-up volume lies on the pitch and among his
// neighbours). Bullet's shapes are cores grown by their margins: a sphere's
// centre, a capsule's axis, a box less its margin; two shapes come within a
// distance when their cores come within it plus both margins.
#include "platform/physics/bullet_world.h"
#include "platform/physics/closest_points.h"

namespace engine::physics_detail {
namespace {

struct Core {
  enum Kind { Round, Box } kind = Round;
  Vec3 a{0.0f}, b{0.0f};  // a round core's ends, in world space
  Vec3 half{0.0f};        // a box's core, in its own frame
  btScalar margin = 0.0f;
};

bool CoreOf(const btCollisionObject& o, Core& core) {
  const btCollisionShape* shape = o.getCollisionShape();
  const btTransform& t = o.getWorldTransform();
  core.margin = shape->getMargin();
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: core.a = core.b = ToVec(t.getOrigin()); return true;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* capsule = static_cast<const btCapsuleShape*>(shape);
      btVector3 half(0, 0, 0);
      half[capsule->getUpAxis()] = capsule->getHalfHeight();
      core.a = ToVec(t * half);
      core.b = ToVec(t * -half);
      return true;
    }
    case BOX_SHAPE_PROXYTYPE:
      core.kind = Core::Box;
      core.half = ToVec(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithoutMargin());
      return true;
    default: return false;
  }
}

}  // namespace

std::optional<bool> ShapesWithin(const btCollisionObject& a, const btCollisionObject& b, btScalar slack) {
  Core ca, cb;
  if (!CoreOf(a, ca) || !CoreOf(b, cb)) return std::nullopt;
  const btScalar reach = ca.margin + cb.margin + slack;
  if (ca.kind == Core::Round && cb.kind == Core::Round) {
    Vec3 onA, onB;
    SegmentSegmentClosest(ca.a, ca.b, cb.a, cb.b, onA, onB);
    const Vec3 gap = onA - onB;
    return glm::dot(gap, gap) <= reach * reach;
  }
  if (ca.kind == Core::Box && cb.kind == Core::Box) return std::nullopt;
  const Core& round = ca.kind == Core::Round ? ca : cb;
  const Core& box = ca.kind == Core::Round ? cb : ca;
  const btTransform& bt = (ca.kind == Core::Round ? b : a).getWorldTransform();
  const Vec3 la = ToVec(bt.invXform(ToBt(round.a))), lb = ToVec(bt.invXform(ToBt(round.b)));
  Vec3 onSegment, onBox;
  if (!SegmentBoxClosest(la, lb, box.half, onSegment, onBox)) return true;  // the cores meet
  const Vec3 gap = onSegment - onBox;
  return glm::dot(gap, gap) <= reach * reach;
}

}  // namespace engine::physics_detail
