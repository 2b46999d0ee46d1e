#pragma once
// Something standing on the walkable ground that agents go round (a goal's
// frame, a wall): its footprint, a rectangle of `size` (x, z) centred on its
// object (moved by `center` in the object's frame) and turned with it, is
// left out of the navigation mesh, with the agents' radius kept from its
// edges. The mesh is rebuilt when an obstacle appears, changes or goes away.
#include "platform/core/component.h"
#include "platform/navigation/walkable_quad.h"

namespace engine {

template <class T>
class TypeBuilder;

class NavMeshObstacle : public Component {
 public:
  Vec2 size{1.0f, 1.0f};
  Vec3 center{0.0f};

  // The footprint as it stands now (a quad that carves).
  WalkableQuad Footprint() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<NavMeshObstacle>& b);
};

}  // namespace engine
