#pragma once
// The walkable ground of a scene: a rectangle of `size` (x, z) centred on its
// object and turned with it, grown by `margin` on every side. The scene's
// navigation mesh is built from every enabled surface when the scene has
// loaded, and again whenever a surface appears, changes or goes away.
#include "platform/core/component.h"
#include "platform/navigation/walkable_quad.h"

namespace engine {

template <class T>
class TypeBuilder;

class NavMeshSurface : public Component {
 public:
  Vec2 size{10.0f, 10.0f};
  float margin = 0.0f;
  // Navigation area of the surface (0 = walkable, up to 15); sampling and
  // paths can be limited to areas by mask bit.
  int area = 0;

  // The rectangle as it stands now, margin included.
  WalkableQuad Quad() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<NavMeshSurface>& b);
};

}  // namespace engine
