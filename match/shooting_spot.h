#pragma once
// A shooting spot: the box in front of a goal from which a computer carrier
// shoots at that goal. The box is the object's BoxCollider (a trigger, tagged
// "DD"); `goal` is the goal marker the spot faces (a team record's goal
// position), so that a carrier knows which spot is his to shoot from: the
// one in front of the goal he attacks.
#include "platform/core/component.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class ShootingSpot : public engine::Component {
 public:
  // The goal this spot is in front of.
  engine::TransformRef goal;

  // `position` lies inside the box, seen from above (any height counts).
  bool Contains(const engine::Vec3& position) const;
  // The spot of the scene in front of `goalMarker`, or none.
  static ShootingSpot* InFrontOf(const engine::Scene& scene, const engine::Transform* goalMarker);

  static void Reflect(engine::TypeBuilder<ShootingSpot>& b);
};

}  // namespace football
