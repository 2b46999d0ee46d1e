#pragma once
// A flat walkable rectangle in world space: the shape navigation meshes are
// built from, and the exact height the mesh's points are snapped to.
#include <array>
#include <optional>

#include "platform/core/math.h"

namespace engine {

struct WalkableQuad {
  Vec3 centre{0.0f};
  Quat rotation{math::kIdentity};
  Vec2 halfSize{0.0f};  // along the local x and z axes
  int area = 0;         // navigation area, 0..15
  bool carve = false;   // an obstacle's footprint: nothing under it is walkable

  // Corners in order around the local up axis.
  std::array<Vec3, 4> Corners() const;
  // Height of the surface straight above or below (x, z), when that point
  // lies on the quad (within `slack` of its edges).
  std::optional<float> HeightAt(float x, float z, float slack = 0.0f) const;

  friend bool operator==(const WalkableQuad& a, const WalkableQuad& b) = default;
};

}  // namespace engine
