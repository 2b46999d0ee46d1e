/*
 * Tells whether a point lies over a goal's shooting box and finds the spot linked to a goal
 * marker.
 */
#include "match/shooting_spot.h"

#include <cmath>

#include "platform/assets/reflect.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"

namespace football {

bool ShootingSpot::Contains(const engine::Vec3& position) const {
  const engine::BoxCollider* box = GetComponent<engine::BoxCollider>();
  if (!box) return false;
  // Measured in the object's own space, so a turned box works too: size 10 by 6 accepts offsets up
  // to 5 and 3.
  const engine::Vec3 local = transform().InverseTransformPoint(position) - box->center();
  const engine::Vec3 half = box->size() * 0.5f;
  return std::abs(local.x) <= half.x && std::abs(local.z) <= half.z;
}

ShootingSpot* ShootingSpot::InFrontOf(const engine::Scene& scene, const engine::Transform* goalMarker) {
  if (!goalMarker) return nullptr;
  for (ShootingSpot* s : scene.FindObjectsOfType<ShootingSpot>())
    if (s->goal.get() == goalMarker) return s;
  return nullptr;
}

void ShootingSpot::Reflect(engine::TypeBuilder<ShootingSpot>& b) { b.Field("goal", &ShootingSpot::goal); }

}  // namespace football
