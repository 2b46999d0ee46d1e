/*
 * Turns a renderer's shape settings into draw items. Collect takes position, rotation and scale
 * from the transform, picks a shared unit mesh and stretches it through the model matrix, so size
 * and colour need no mesh of their own. DrawMaterial supplies either the shared material or a
 * private one kept between calls.
 */
#include "platform/render/mesh_renderer.h"

#include <cmath>

#include "platform/assets/reflect.h"
#include "platform/core/gameobject.h"

namespace engine {

// The shared material is returned only when this renderer overrides nothing. Otherwise the
// settings go into own_, because writing them to the shared one would change other renderers that
// use it.
std::shared_ptr<const Material> MeshRenderer::DrawMaterial() {
  const std::shared_ptr<Material>& shared = material();
  if (shared && !unlit && !texture) return shared;
  if (!own_) own_ = std::make_shared<Material>();
  // Refreshed every frame: the shared material may change while it plays.
  if (shared) {
    own_->color = shared->color;
    own_->surface = shared->surface;
    own_->doubleSided = shared->doubleSided;
    own_->tiling = shared->tiling;
    own_->shine = shared->shine;
  }
  own_->unlit = unlit || (shared && shared->unlit);
  std::shared_ptr<Texture> picture = shared ? shared->mainTexture() : nullptr;
  // The shared material's picture wins over this renderer's texture; with neither, the null clears
  // the entry.
  own_->SetTexture(Material::kMainTexture, picture ? picture : texture);
  return own_;
}

void MeshRenderer::Collect(DrawList& out, const RenderView&) {
  const Transform& t = transform();
  const Vec3 scale = t.lossyScale();
  const Quat rot = t.rotation();
  const Vec3 origin = t.TransformPoint(center);
  const Vec3 s = size * scale;

  DrawItem it;
  it.material = DrawMaterial();
  it.color = color;
  it.castShadows = castShadows;
  it.isStatic = isStatic;
  switch (shape) {
    case MeshShape::Box:
      it.mesh = meshes::Box();
      it.model = TrsMatrix(origin, rot, s);
      break;
    case MeshShape::Sphere:
      it.mesh = meshes::Sphere();
      it.model = TrsMatrix(origin, rot, s);
      break;
    case MeshShape::Capsule: {
      // The scale is uniform to keep the ends round, so the height goes into the mesh's ratio. A
      // size of (1, 3, 1) gives d = 1 and a straight part of 2; a height below d gives a sphere.
      float d = std::max(s.x, s.z);
      it.mesh = meshes::Capsule(d > 0.0f ? std::max(0.0f, s.y - d) / d : 0.0f);
      it.model = TrsMatrix(origin, rot, Vec3(d));
      break;
    }
    case MeshShape::Cylinder:
      it.mesh = meshes::Cylinder();
      it.model = TrsMatrix(origin, rot, s);
      break;
    case MeshShape::Plane:
      it.mesh = meshes::Plane();
      it.model = TrsMatrix(origin, rot, Vec3(s.x, 1.0f, s.z));
      break;
    case MeshShape::Ring:
      it.mesh = meshes::Ring(innerRadius);
      it.model = TrsMatrix(origin, rot, Vec3(s.x, 1.0f, s.x));
      break;
    case MeshShape::Disc:
      it.mesh = meshes::Disc();
      it.model = TrsMatrix(origin, rot, Vec3(s.x, 1.0f, s.x));
      break;
    case MeshShape::Cone:
      it.mesh = meshes::Cone();
      it.model = TrsMatrix(origin, rot, s);
      break;
    case MeshShape::Arrow: {
      // A head pointing down with a shaft above it, standing at the origin's tip.
      const Quat down = rot * math::AngleAxis(180.0f, math::kRight);
      // For a height of 2 the head takes 0.9 and the shaft 1.1. The turned cone has its base at y
      // 0.9 and its tip at 0, and the shaft is centred at 1.45.
      float head = s.y * 0.45f;
      DrawItem cone = it;
      cone.mesh = meshes::Cone();
      cone.model = TrsMatrix(origin + rot * Vec3(0, head, 0), down, Vec3(s.x, head, s.x));
      // The head is pushed here and the shaft by the push after the switch, so an arrow makes two
      // items.
      out.push_back(cone);
      float shaft = s.y - head;
      it.mesh = meshes::Cylinder();
      it.model = TrsMatrix(origin + rot * Vec3(0, head + shaft * 0.5f, 0), rot, Vec3(s.x * 0.4f, shaft, s.x * 0.4f));
      break;
    }
  }
  out.push_back(it);
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& b) {
  b.Base<Renderer>()
      .Field("shape", &MeshRenderer::shape)
      .Field("size", &MeshRenderer::size)
      .Field("center", &MeshRenderer::center)
      .Field("color", &MeshRenderer::color)
      .Field("texture", &MeshRenderer::texture)
      .Field("innerRadius", &MeshRenderer::innerRadius)
      .Field("unlit", &MeshRenderer::unlit)
      .Field("static", &MeshRenderer::isStatic);
}

}  // namespace engine
