/*
 * Places a rotated rectangle's corners in the world and finds its height at an (x, z).
 * WalkableQuad::HeightAt builds a QuadFloor on every call.
 */
#include "platform/navigation/walkable_quad.h"

#include <cmath>

namespace engine {

std::array<Vec3, 4> WalkableQuad::Corners() const {
  const float x = halfSize.x, z = halfSize.y;
  return {centre + rotation * Vec3(-x, 0.0f, -z), centre + rotation * Vec3(-x, 0.0f, z),
          centre + rotation * Vec3(x, 0.0f, z), centre + rotation * Vec3(x, 0.0f, -z)};
}

std::optional<float> WalkableQuad::HeightAt(float x, float z, float slack) const {
  return QuadFloor(*this).HeightAt(x, z, slack);
}

QuadFloor::QuadFloor(const WalkableQuad& q)
    : centre_(q.centre), halfSize_(q.halfSize), up_(q.rotation * math::kUp), toLocal_(math::Inverse(q.rotation)) {}

std::optional<float> QuadFloor::HeightAt(float x, float z, float slack) const {
  const Vec3& n = up_;
  if (std::abs(n.y) < 0.1f) return std::nullopt;  // a wall, not a floor
  // Solves the plane through the centre for y: with n = (0.6, 0.8, 0), one unit along +x lies 0.75
  // lower.
  const float y = centre_.y - (n.x * (x - centre_.x) + n.z * (z - centre_.z)) / n.y;
  // The edge test runs in the quad's own frame, so slack is measured along the slope.
  const Vec3 local = toLocal_ * (Vec3(x, y, z) - centre_);
  if (std::abs(local.x) > halfSize_.x + slack || std::abs(local.z) > halfSize_.y + slack) return std::nullopt;
  return y;
}

}  // namespace engine
