/*
 * Turns end points, radii and colours into capsule draw items, and composes their model matrices
 * so that a point is scaled, then rotated, then moved.
 */
#include "platform/render/gl/draw_list.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::gl {

glm::mat4 Trs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
}

DrawItem Limb(const Vec3& a, const Vec3& b, float radius, const Vec4& color) {
  DrawItem it;
  it.mesh = MeshId::Capsule;
  Vec3 d = b - a;
  float len = glm::length(d);
  // Points closer than 1e-5 give no usable direction, so dividing by `len` is avoided.
  Quat rot = len > 1e-5f ? glm::rotation(math::kUp, d / len) : math::kIdentity;
  it.model = Trs((a + b) * 0.5f, rot, Vec3(radius));
  // Counted in radii because the model matrix scales by `radius`: length 2 at radius 0.25 gives 1
  // / 0.25 = 4.
  it.capsuleHalf = radius > 0.0f ? len * 0.5f / radius : 0.0f;
  it.color = color;
  return it;
}

DrawItem Ellipsoid(const Vec3& a, const Vec3& b, const Quat& rotation, const Vec3& radii, const Vec4& color) {
  DrawItem it;
  it.mesh = MeshId::Capsule;
  float len = glm::length(b - a);
  it.model = Trs((a + b) * 0.5f, rotation, radii);
  it.capsuleHalf = radii.y > 0.0f ? len * 0.5f / radii.y : 0.0f;
  it.color = color;
  return it;
}

}  // namespace engine::gl
