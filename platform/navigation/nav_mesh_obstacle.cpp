/*
 * Supplies the navigation world with a carving rectangle for each enabled obstacle. The world
 * compares the obstacles' inputs whenever it checks its mesh, so a moved or resized one is noticed
 * without a call from here.
 */
#include "platform/navigation/nav_mesh_obstacle.h"

#include "platform/assets/reflect.h"
#include "platform/core/scene.h"
#include "platform/navigation/navigation_world.h"

namespace engine {

WalkableQuad NavMeshObstacle::Footprint() const {
  WalkableQuad q;
  q.centre = transform().TransformPoint(center);
  q.rotation = transform().rotation();
  q.halfSize = size * 0.5f;
  q.carve = true;
  return q;
}

void NavMeshObstacle::OnEnable() {
  if (auto* w = scene().system<NavigationWorld>()) w->AddObstacle(this);
}

void NavMeshObstacle::OnDisable() {
  if (auto* w = scene().system<NavigationWorld>()) w->RemoveObstacle(this);
}

void NavMeshObstacle::Reflect(TypeBuilder<NavMeshObstacle>& b) {
  b.Custom(
       "size",
       [](NavMeshObstacle& o, const Json& j, LoadContext& ctx) {
         Vec2 v{0.0f};
         const auto before = ctx.errors().size();
         ReadValue(v, j, ctx);
         // A failed read has added an error, so the old size stays.
         if (ctx.errors().size() != before) return;
         // Negated so that NaN is refused too.
         if (!(v.x > 0.0f && v.y > 0.0f)) return ctx.Error("both sides of an obstacle's size must be positive");
         o.size = v;
       },
       Writes(&NavMeshObstacle::size))
      .Field("center", &NavMeshObstacle::center);
}

}  // namespace engine
