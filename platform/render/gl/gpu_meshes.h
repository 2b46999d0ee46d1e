#pragma once
// GPU copies of meshes, made on first draw, made again when a mesh's
// version changes, dropped once nobody else holds the mesh.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/gl/gl.h"
#include "platform/render/mesh.h"

namespace engine::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
};

class GpuMeshes {
 public:
  GpuMeshes() = default;
  ~GpuMeshes();
  GpuMeshes(const GpuMeshes&) = delete;
  GpuMeshes& operator=(const GpuMeshes&) = delete;

  const GpuMesh& Get(const std::shared_ptr<const Mesh>& mesh);
  // Drops the copies of meshes that nobody holds any more.
  void Sweep();

 private:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    unsigned version = 0;
    GpuMesh gpu;
  };
  void Upload(const Mesh& m, GpuMesh& g);
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine::gl
