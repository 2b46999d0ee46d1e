#pragma once
// One frame's drawing, gathered from the scene's renderers before any GL
// call: a list of unit meshes with their placement and surface.
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/math.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/meshes.h"
#include "platform/render/gl/shaders.h"

namespace engine::gl {

struct DrawItem {
  MeshId mesh = MeshId::Box;
  float ringInner = 0.8f;
  glm::mat4 model{1.0f};
  float capsuleHalf = 0.0f;  // capsules: half the straight part, in radii
  Vec3 localScale{1.0f};     // mesh units to pattern metres
  Vec4 color{1.0f};
  Vec4 color2{0.0f};
  Vec4 color3{1.0f};
  Vec4 params{0.0f};
  Vec4 params2{0.0f};
  int pattern = shaders::kPatternNone;
  GLuint texture = 0;
  GLuint mask = 0;
  bool unlit = false;
  bool castShadow = true;
  bool doubleSided = false;
};

using DrawList = std::vector<DrawItem>;

glm::mat4 Trs(const Vec3& position, const Quat& rotation, const Vec3& scale);
// A capsule of `radius` from `a` to `b` (a sphere when they meet).
DrawItem Limb(const Vec3& a, const Vec3& b, float radius, const Vec4& color);
// A capsule with different radii across (x, z) and along (y) its length.
DrawItem Ellipsoid(const Vec3& a, const Vec3& b, const Quat& rotation, const Vec3& radii, const Vec4& color);

}  // namespace engine::gl
