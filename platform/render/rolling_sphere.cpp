/*
 * Turns an object by the ground distance it moved since the previous LateUpdate, about the
 * horizontal axis across that movement. The first update after enabling only notes the position.
 */
#include "platform/render/rolling_sphere.h"

#include "platform/assets/reflect.h"
#include "platform/core/gameobject.h"

namespace engine {

void RollingSphere::LateUpdate() {
  Transform& t = transform();
  Vec3 p = t.position();
  if (!tracked_) {
    tracked_ = true;
    last_ = p;
    return;
  }
  Vec3 d = p - last_;
  last_ = p;
  d.y = 0.0f;
  float dist = glm::length(d);
  // Jumps (a reset to the centre spot) are not rolling.
  if (dist < 1e-5f || dist > 5.0f || radius <= 0.0f) return;
  Vec3 axis = math::Cross(math::kUp, d / dist);
  // Distance over radius is the angle in radians: 0.22 at radius 0.11 turns it by 2.
  Quat roll = glm::angleAxis(dist / radius, axis);
  t.setRotation(glm::normalize(roll * t.rotation()));
}

void RollingSphere::Reflect(TypeBuilder<RollingSphere>& b) { b.Field("radius", &RollingSphere::radius); }

}  // namespace engine
