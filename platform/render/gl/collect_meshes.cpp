/*
 * Turns one mesh renderer into draw items. Colours, flags, texture and pattern are filled in
 * first, then the shape picks the mesh and its model matrix, and a shared push at the end adds the
 * item. An arrow is the one shape that yields two items.
 */
#include <cmath>

#include "platform/core/gameobject.h"
#include "platform/render/gl/collectors.h"
#include "platform/render/mesh_renderer.h"

namespace engine::gl {

GLuint MaterialTexture(Renderer& r, CollectContext& ctx) {
  if (const auto& m = r.material())
    if (auto t = m->mainTexture()) return ctx.textures.Get(t->path()).id;
  return 0;
}

void CollectMesh(MeshRenderer& r, DrawList& out, CollectContext& ctx) {
  const Transform& t = r.transform();
  const Vec3 scale = t.lossyScale();
  const Quat rot = t.rotation();
  const Vec3 origin = t.TransformPoint(r.center);
  const Vec3 s = r.size * scale;

  DrawItem it;
  it.color = r.color;
  if (const auto& m = r.material()) it.color *= m->color;
  it.color2 = r.patternColor;
  it.castShadow = r.castShadows;
  it.unlit = r.unlit;
  it.texture = MaterialTexture(r, ctx);
  if (!it.texture && r.texture) it.texture = ctx.textures.Get(r.texture->path()).id;
  if (r.pattern == SurfacePattern::Panels) it.pattern = shaders::kPatternPanels;
  if (r.pattern == SurfacePattern::Checker) {
    it.pattern = shaders::kPatternChecker;
    // An eighth of the width before the transform's scale, so 4 wide gives 0.5; the floor keeps it
    // above zero.
    it.params.x = std::max(r.size.x, 1e-3f) / 8.0f;
  }

  switch (r.shape) {
    case MeshShape::Box:
      it.mesh = MeshId::Box;
      it.model = Trs(origin, rot, s);
      it.localScale = r.size;
      break;
    case MeshShape::Sphere:
      it.mesh = MeshId::Sphere;
      // The size is a diameter and the scale half of it: size 2 gives scale 1.
      it.model = Trs(origin, rot, s * 0.5f);
      it.localScale = r.size * 0.5f;
      break;
    case MeshShape::Capsule: {
      float radius = std::max(s.x, s.z) * 0.5f;
      it.mesh = MeshId::Sphere;
      it.model = Trs(origin, rot, Vec3(radius));
      // Half the straight part, measured in radii: a scaled size of 1 x 2 x 1 has radius 0.5 and
      // gives (1 - 0.5) / 0.5 = 1. A capsule shorter than its diameter clamps to 0, and a zero
      // radius skips the division.
      it.capsuleHalf = radius > 0.0f ? std::max(0.0f, s.y * 0.5f - radius) / radius : 0.0f;
      break;
    }
    case MeshShape::Cylinder:
      it.mesh = MeshId::Cylinder;
      it.model = Trs(origin, rot, s);
      break;
    case MeshShape::Plane:
      it.mesh = MeshId::Plane;
      it.model = Trs(origin, rot, Vec3(s.x, 1.0f, s.z));
      it.localScale = Vec3(r.size.x, 1.0f, r.size.z);
      it.doubleSided = true;
      break;
    case MeshShape::Ring:
      it.mesh = MeshId::Ring;
      it.ringInner = r.innerRadius;
      // Width serves for both axes, so the ring stays round whatever size.z says; the disc does
      // the same.
      it.model = Trs(origin, rot, Vec3(s.x, 1.0f, s.x));
      it.doubleSided = true;
      break;
    case MeshShape::Disc:
      it.mesh = MeshId::Disc;
      it.model = Trs(origin, rot, Vec3(s.x, 1.0f, s.x));
      it.doubleSided = true;
      break;
    case MeshShape::Cone:
      it.mesh = MeshId::Cone;
      it.model = Trs(origin, rot, s);
      break;
    case MeshShape::Arrow: {
      // A head pointing down with a shaft above it, standing at the origin's tip.
      const Quat down = rot * math::AngleAxis(180.0f, math::kRight);
      float head = s.y * 0.45f;
      // Copied before the mesh changes, so head and shaft share colour, texture and flags. At
      // height 1 the head fills 0 to 0.45 and the shaft 0.45 to 1, centred at 0.725.
      DrawItem cone = it;
      cone.mesh = MeshId::Cone;
      cone.model = Trs(origin + rot * Vec3(0, head, 0), down, Vec3(s.x, head, s.x));
      out.push_back(cone);
      it.mesh = MeshId::Cylinder;
      float shaft = s.y - head;
      it.model = Trs(origin + rot * Vec3(0, head + shaft * 0.5f, 0), rot, Vec3(s.x * 0.4f, shaft, s.x * 0.4f));
      break;
    }
  }
  out.push_back(it);
}

}  // namespace engine::gl
