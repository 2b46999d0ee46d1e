#pragma once
// Queries on the current scene's navigation mesh.
#include <limits>

#include "platform/core/math.h"

namespace engine {

struct NavMeshHit {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = std::numeric_limits<float>::infinity();
  int mask = 0;  // area bit of the polygon found
  bool hit = false;
};

class NavMesh {
 public:
  static constexpr int AllAreas = -1;

  // The point of the mesh nearest `sourcePosition` within `maxDistance`, on
  // polygons whose area bit is in `areaMask`. When there is none (or the
  // scene has no mesh) it returns false and `hit` reports the source position
  // itself, an infinite distance and hit false, so callers that use the
  // position unchecked keep a harmless point.
  static bool SamplePosition(const Vec3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
};

}  // namespace engine
