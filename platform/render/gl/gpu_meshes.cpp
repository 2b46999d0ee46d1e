/*
 * Copies meshes from main memory into GL vertex and index buffers and remembers the copies by mesh
 * id. Asking for a mesh uploads it when there is no copy yet or its version has changed; otherwise
 * the stored copy comes straight back. A separate sweep frees the copies of meshes that have died.
 * Uploading, sweeping and destruction all make GL calls, so the context that owns the buffers must
 * be current.
 */
#include "platform/render/gl/gpu_meshes.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/render/gl/shaders.h"

namespace engine::gl {

namespace {

struct GpuVertex {
  float position[3];
  float normal[3];
  float uv[2];
  std::uint8_t color[4];
  std::uint8_t bones[4];
  std::uint8_t weights[4];
  float slot;
};

// Rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. Clamping first keeps the cast within
// the byte's range.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void Release(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  g = {};
}

}  // namespace

GpuMeshes::~GpuMeshes() {
  for (auto& [id, e] : entries_) Release(e.gpu);
}

void GpuMeshes::Upload(const Mesh& m, GpuMesh& g) {
  std::vector<GpuVertex> v(m.vertices.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const MeshVertex& s = m.vertices[i];
    GpuVertex& d = v[i];
    for (int k = 0; k < 3; ++k) {
      d.position[k] = s.position[k];
      d.normal[k] = s.normal[k];
    }
    d.uv[0] = s.uv.x;
    d.uv[1] = s.uv.y;
    for (int k = 0; k < 4; ++k) {
      d.color[k] = Byte(s.color[k]);
      d.bones[k] = s.bones[static_cast<std::size_t>(k)];
      d.weights[k] = Byte(s.weights[static_cast<std::size_t>(k)]);
    }
    d.slot = static_cast<float>(s.slot);
  }
  // A repeated upload keeps the three names and replaces only the buffers' contents.
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(GpuVertex)), v.data(), GL_STATIC_DRAW);
  // The index buffer binding is stored in the bound vertex array, so it has to follow
  // glBindVertexArray.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
               m.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(GpuVertex);
  auto at = [](std::size_t off) { return reinterpret_cast<void*>(off); };
  using namespace shaders;
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, normal)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, uv)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(GpuVertex, color)));
  glEnableVertexAttribArray(kBones);
  // The integer variant hands bone numbers over unconverted, while the normalised weights below
  // turn 255 into 1.0.
  glVertexAttribIPointer(kBones, 4, GL_UNSIGNED_BYTE, stride, at(offsetof(GpuVertex, bones)));
  glEnableVertexAttribArray(kWeights);
  glVertexAttribPointer(kWeights, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(GpuVertex, weights)));
  glEnableVertexAttribArray(kSlot);
  glVertexAttribPointer(kSlot, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuVertex, slot)));
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(m.indices.size());
}

const GpuMesh& GpuMeshes::Get(const std::shared_ptr<const Mesh>& mesh) {
  Entry& e = entries_[mesh->id()];
  // A new entry has version 0, which a mesh could have too, so the missing vertex array is tested
  // as well.
  if (!e.gpu.vao || e.version != mesh->version()) {
    Upload(*mesh, e.gpu);
    e.version = mesh->version();
    // Held weakly, so that the cache does not keep the mesh alive and Sweep can notice its end.
    e.mesh = mesh;
  }
  return e.gpu;
}

void GpuMeshes::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      // Has to come before the erase: GpuMesh has no destructor, and the GL names would be lost
      // with the entry.
      Release(it->second.gpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::gl
