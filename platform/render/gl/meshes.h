#pragma once
// The unit shapes everything is drawn from, uploaded once per GL context.
//   Box      1 x 1 x 1, centred
//   Capsule  a unit-radius sphere whose halves the shader moves apart (a sphere
//            when not); coarse, for limbs
//   Sphere   the same, finer, for balls and shapes seen close
//   Cylinder diameter 1, height 1, centred, capped
//   Plane    1 x 1 on the ground plane (normal up), uv along x and z
//   Disc     diameter 1 on the ground plane
//   Cone     base diameter 1 at y 0, tip at y 1
//   Quad     1 x 1 upright in the x-y plane facing +z, uv along x and y
//   Ring     on the ground plane, outer diameter 1, by inner fraction
#include <map>
#include <vector>

#include "platform/render/gl/gl.h"

namespace engine::gl {

struct Mesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei count = 0;
};

enum class MeshId { Box, Capsule, Sphere, Cylinder, Plane, Disc, Cone, Quad, Ring };

class MeshLibrary {
 public:
  MeshLibrary();
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  const Mesh& Get(MeshId id, float ringInner = 0.8f);

 private:
  std::map<int, Mesh> meshes_;
};

}  // namespace engine::gl
