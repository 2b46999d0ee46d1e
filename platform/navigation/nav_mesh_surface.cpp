/*
 * Describes walkable ground as a flat rectangle and keeps it registered with the navigation world
 * while enabled. The world asks for the rectangle again when its inputs differ from those of the
 * last check, so changes to the size, margin, area or transform need no call from here.
 */
#include "platform/navigation/nav_mesh_surface.h"

#include "platform/assets/reflect.h"
#include "platform/core/scene.h"
#include "platform/navigation/navigation_world.h"

namespace engine {

WalkableQuad NavMeshSurface::Quad() const {
  WalkableQuad q;
  q.centre = transform().position();
  q.rotation = transform().rotation();
  // The margin is added after halving, so each side grows by all of it: a size of 10 with a margin
  // of 1 gives a half size of 6, 12 across.
  q.halfSize = size * 0.5f + Vec2(margin);
  q.area = area;
  return q;
}

void NavMeshSurface::OnEnable() {
  if (auto* w = scene().system<NavigationWorld>()) w->AddSurface(this);
}

void NavMeshSurface::OnDisable() {
  if (auto* w = scene().system<NavigationWorld>()) w->RemoveSurface(this);
}

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& b) {
  b.Custom(
       "size",
       [](NavMeshSurface& s, const Json& j, LoadContext& ctx) {
         Vec2 v{0.0f};
         const auto before = ctx.errors().size();
         ReadValue(v, j, ctx);
         if (ctx.errors().size() != before) return;
         if (!(v.x > 0.0f && v.y > 0.0f)) return ctx.Error("both sides of the walkable size must be positive");
         s.size = v;
       },
       Writes(&NavMeshSurface::size))
      .Custom(
          "margin",
          [](NavMeshSurface& s, const Json& j, LoadContext& ctx) {
            float v = 0.0f;
            const auto before = ctx.errors().size();
            ReadValue(v, j, ctx);
            if (ctx.errors().size() != before) return;
            if (!(v >= 0.0f)) return ctx.Error("the margin cannot be negative");
            s.margin = v;
          },
          Writes(&NavMeshSurface::margin))
      .Custom(
          "area",
          [](NavMeshSurface& s, const Json& j, LoadContext& ctx) {
            int v = 0;
            const auto before = ctx.errors().size();
            ReadValue(v, j, ctx);
            if (ctx.errors().size() != before) return;
            // The mesh builder stores 1 << area in 16-bit polygon flags, so 15 is the highest area
            // that fits.
            if (v < 0 || v > 15) return ctx.Error("a navigation area is a number from 0 to 15");
            s.area = v;
          },
          Writes(&NavMeshSurface::area));
}

}  // namespace engine
