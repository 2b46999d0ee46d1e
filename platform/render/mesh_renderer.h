#pragma once
// A simple shape drawn at its object's transform: box, sphere, capsule,
// cylinder, plane, ring, disc, cone or arrow, with a colour, an optional
// picture and an optional surface pattern.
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

enum class SurfacePattern : int {
  None = 0,
  Panels = 1,   // a football's panels, in patternColor
  Checker = 2,  // squares of size.x / 8, in patternColor
};

class MeshRenderer : public Renderer {
 public:
  MeshShape shape = MeshShape::Box;
  Vec3 size{1.0f, 1.0f, 1.0f};
  Vec3 center{0.0f};  // offset from the object, in its local frame
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  std::shared_ptr<Sprite> texture;  // the material's _MainTexture takes precedence
  SurfacePattern pattern = SurfacePattern::None;
  Vec4 patternColor{0.08f, 0.08f, 0.08f, 1.0f};
  float innerRadius = 0.8f;  // rings
  bool unlit = false;        // drawn in its flat colour (markers, indicators)

  static void Reflect(TypeBuilder<MeshRenderer>& b);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::MeshShape, {engine::MeshShape::Box, "Box"}, {engine::MeshShape::Sphere, "Sphere"},
                  {engine::MeshShape::Capsule, "Capsule"}, {engine::MeshShape::Cylinder, "Cylinder"},
                  {engine::MeshShape::Plane, "Plane"}, {engine::MeshShape::Ring, "Ring"},
                  {engine::MeshShape::Disc, "Disc"}, {engine::MeshShape::Cone, "Cone"},
                  {engine::MeshShape::Arrow, "Arrow"});
ENGINE_ENUM_NAMES(engine::SurfacePattern, {engine::SurfacePattern::None, "None"},
                  {engine::SurfacePattern::Panels, "Panels"}, {engine::SurfacePattern::Checker, "Checker"});
