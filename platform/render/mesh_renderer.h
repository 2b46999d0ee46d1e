#pragma once
// A simple shape drawn at its object's transform: box, sphere, capsule,
// cylinder, plane, ring, disc, cone or arrow, with a colour, its material
// and an optional picture.
#include <memory>

#include "platform/assets/enum_names.h"
#include "platform/render/renderer.h"
#include "platform/ui/sprite.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class MeshShape : int {
  Box = 0,
  Sphere = 1,
  Capsule = 2,   // upright; size.x diameter, size.y total height
  Cylinder = 3,  // upright; size.x diameter, size.y height
  Plane = 4,     // flat on the ground; size.x by size.z
  Ring = 5,      // flat annulus; size.x outer diameter, innerRadius a fraction of it
  Disc = 6,      // flat; size.x diameter
  Cone = 7,      // tip up; size.x base diameter, size.y height
  Arrow = 8,     // points down: a shaft over a head; size.x head width, size.y length
};

class MeshRenderer : public Renderer {
 public:
  MeshShape shape = MeshShape::Box;
  Vec3 size{1.0f, 1.0f, 1.0f};
  Vec3 center{0.0f};  // offset from the object, in its local frame
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  std::shared_ptr<Sprite> texture;  // the material's _MainTexture takes precedence
  float innerRadius = 0.8f;         // rings
  bool unlit = false;               // drawn in its flat colour (markers, indicators)
  bool isStatic = false;            // never moves: drawn merged with the scene's other static shapes

  void Collect(DrawList& out, const RenderView& view) override;
  static void Reflect(TypeBuilder<MeshRenderer>& b);

 private:
  // The material drawn with: the shared one, or one of its own that adds the
  // renderer's picture or unlit flag.
  std::shared_ptr<const Material> DrawMaterial();
  std::shared_ptr<Material> own_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::MeshShape, {engine::MeshShape::Box, "Box"}, {engine::MeshShape::Sphere, "Sphere"},
                  {engine::MeshShape::Capsule, "Capsule"}, {engine::MeshShape::Cylinder, "Cylinder"},
                  {engine::MeshShape::Plane, "Plane"}, {engine::MeshShape::Ring, "Ring"},
                  {engine::MeshShape::Disc, "Disc"}, {engine::MeshShape::Cone, "Cone"},
                  {engine::MeshShape::Arrow, "Arrow"});
