#include "platform/navigation/walkable_quad.h"

#include <cmath>

namespace engine {

std::array<Vec3, 4> WalkableQuad::Corners() const {
  const float x = halfSize.x, z = halfSize.y;
  return {centre + rotation * Vec3(-x, 0.0f, -z), centre + rotation * Vec3(-x, 0.0f, z),
          centre + rotation * Vec3(x, 0.0f, z), centre + rotation * Vec3(x, 0.0f, -z)};
}

std::optional<float> WalkableQuad::HeightAt(float x, float z, float slack) const {
  const Vec3 n = rotation * math::kUp;
  if (std::abs(n.y) < 0.1f) return std::nullopt;  // a wall, not a floor
  const float y = centre.y - (n.x * (x - centre.x) + n.z * (z - centre.z)) / n.y;
  const Vec3 local = math::Inverse(rotation) * (Vec3(x, y, z) - centre);
  if (std::abs(local.x) > halfSize.x + slack || std::abs(local.z) > halfSize.y + slack) return std::nullopt;
  return y;
}

}  // namespace engine
