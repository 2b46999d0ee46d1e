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

// A quad's HeightAt with what it works out from the rotation done once, for
// the many height look-ups of a mesh built from it (the same operations, so
// the same heights).
class QuadFloor {
 public:
  explicit QuadFloor(const WalkableQuad& q);
  std::optional<float> HeightAt(float x, float z, float slack = 0.0f) const;

 private:
  Vec3 centre_;
  Vec2 halfSize_;
  Vec3 up_;       // the quad's normal
  Quat toLocal_;  // the inverse of its rotation
};

}  // namespace engine
