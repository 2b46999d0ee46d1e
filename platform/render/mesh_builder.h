#pragma once
// Building meshes in code: shapes placed by a transform, each with a colour,
// a palette slot and texture coordinates, appended to one mesh. Shapes keep
// the winding rule of meshes (counter-clockwise seen from outside).
#include <functional>
#include <vector>

#include "platform/render/mesh.h"

namespace engine {

class Skeleton;

// A cross-section of a lofted surface: an ellipse of `radii` (x, z) at
// height `y`, its centre shifted by `offset` (x, z).
struct LoftRing {
  float y = 0.0f;
  Vec2 radii{0.1f};
  Vec2 offset{0.0f};
};

class MeshBuilder {
 public:
  explicit MeshBuilder(Mesh& mesh) : mesh_(mesh) {}

  // What the next shapes are made of.
  MeshBuilder& Color(const Vec4& c) {
    color_ = c;
    return *this;
  }
  MeshBuilder& Slot(std::uint8_t s) {
    slot_ = s;
    return *this;
  }
  // Texture coordinates every vertex of the next shapes gets (a shape that
  // maps a picture ignores it).
  MeshBuilder& FixedUv(const Vec2& uv) {
    fixedUv_ = uv;
    hasFixedUv_ = true;
    return *this;
  }
  MeshBuilder& MappedUv() {
    hasFixedUv_ = false;
    return *this;
  }
  // Placement of the next shapes (their own coordinates into the mesh's).
  MeshBuilder& Place(const Vec3& position, const Quat& rotation = math::kIdentity, const Vec3& scale = Vec3(1.0f));

  // Adds one vertex (placed) and returns its index; triangles by index.
  std::uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv);
  // A triangle, turned round when it faces away from its vertices' normals.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

  void Box(const Vec3& size);  // centred
  void Ellipsoid(const Vec3& radii, int slices = 16, int stacks = 10);
  // The top of an ellipsoid: the part above a plane at `rise` (-1..1) of its
  // half-height, tilted `tilt` degrees up toward the front (hair over a head).
  void Dome(const Vec3& radii, float rise, float tilt, int slices = 16, int stacks = 6);
  void Cylinder(float radius, float height, int slices = 16, bool caps = true);  // centred, upright
  void Cone(float radius, float height, int slices = 16);                        // base at y 0
  void Disc(float radius, int slices = 24);                                      // on the ground plane, facing up
  void Ring(float outer, float inner, int slices = 32);
  void Rect(const Vec2& size);   // upright in x-y, facing +z, uv 0..1
  void Plane(const Vec2& size);  // on the ground, facing up, uv 0..1 along x and z
  // A tube through ellipses stacked along y; `caps` closes the ends.
  void Loft(const std::vector<LoftRing>& rings, int slices = 16, bool capBottom = false, bool capTop = false);

  Mesh& mesh() { return mesh_; }

 private:
  Mesh& mesh_;
  Vec4 color_{1.0f};
  std::uint8_t slot_ = 0;
  Vec2 fixedUv_{0.0f};
  bool hasFixedUv_ = false;
  glm::mat4 place_{1.0f};
  glm::mat3 normalPlace_{1.0f};
};

// Gives every triangle of `mesh` from `firstVertex` on a twin facing the
// other way (thin surfaces seen from both sides: a flat marker, a net).
void AddBackFaces(Mesh& mesh, std::size_t firstVertex = 0);

// Skin weights from the rest pose: each vertex follows the bones among
// `allowed(vertex)` nearest to it (as segments from a bone to its child),
// blended where two meet. Marks the mesh skinned.
void SkinToNearestBones(Mesh& mesh, const Skeleton& skeleton,
                        const std::function<std::vector<int>(std::size_t vertex)>& allowed);

}  // namespace engine
