#pragma once
// A mesh: vertices (position, normal, texture coordinates, colour, and for a
// skinned mesh up to four bones with weights) and triangles by index. Code
// builds meshes (see mesh_builder.h); the renderer uploads each one to the
// GPU on first draw and again whenever its version changes, and forgets it
// when the last owner lets it go. Triangles wind counter-clockwise seen from
// the side their normals face.
//
// A vertex's `slot` picks one of sixteen per-drawing colours and texture
// shifts (a palette, see draw_list.h), so one mesh can be drawn in many
// kits at once; a slot whose colour has alpha 0 is not drawn.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace engine {

struct MeshVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec2 uv{0.0f};  // v = 1 at the top row of a picture
  Vec4 color{1.0f};
  std::array<std::uint8_t, 4> bones{};  // skeleton bone indices
  std::array<float, 4> weights{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint8_t slot = 0;  // palette entry, 0..15
};

class Mesh {
 public:
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  bool skinned = false;  // vertices follow bones (drawn with a skin)

  Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // A number no other mesh of the process has; the renderer keys its GPU
  // copies by it.
  std::uint64_t id() const { return id_; }
  // Bumped by Changed(): the GPU copy is made again.
  unsigned version() const { return version_; }
  // Call after editing vertices or indices; also refreshes the bounds.
  void Changed();
  const Vec3& boundsMin() const { return min_; }
  const Vec3& boundsMax() const { return max_; }

 private:
  std::uint64_t id_;
  unsigned version_ = 0;
  Vec3 min_{0.0f}, max_{0.0f};
};

// Unit shapes shared by everything that draws them.
namespace meshes {
std::shared_ptr<const Mesh> Box();       // 1 x 1 x 1, centred
std::shared_ptr<const Mesh> Sphere();    // diameter 1, centred; uv wraps round (u) and pole to pole (v)
std::shared_ptr<const Mesh> Cylinder();  // diameter 1, height 1, centred, capped
std::shared_ptr<const Mesh> Cone();      // base diameter 1 at y 0, tip at y 1
std::shared_ptr<const Mesh> Plane();     // 1 x 1 on the ground plane, normal up, uv along x and z
std::shared_ptr<const Mesh> Disc();      // diameter 1 on the ground plane
std::shared_ptr<const Mesh> Quad();      // 1 x 1 upright in the x-y plane facing +z, uv along x and y
// Flat annulus of outer diameter 1 whose hole is `inner` of it.
std::shared_ptr<const Mesh> Ring(float inner);
// Upright capsule of diameter 1 whose straight part is `straight` diameters long.
std::shared_ptr<const Mesh> Capsule(float straight);
}  // namespace meshes

}  // namespace engine
