/*
 * Generates simple shapes as triangle lists and keeps one uploaded copy of each. A request first
 * looks in the cache; on a miss a builder function fills a vertex and an index list, which are
 * then copied into GL buffers. The builders need not care about winding, because the shared
 * triangle helper orders each triangle by its normals. Requests that miss and the destructor make
 * GL calls, so they need the owning context to be current.
 */
#include "platform/render/gl/meshes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/math.h"

namespace engine::gl {
namespace {

struct Vertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
  // Which half of a capsule the vertex belongs to: 1 for the upper, -1 for the lower, 0 in the
  // other shapes. It lets the halves be moved apart along y.
  float end;
};

struct Builder {
  std::vector<Vertex> verts;
  std::vector<unsigned> idx;

  unsigned Add(Vec3 p, Vec3 n, float u, float v, float end = 0.0f) {
    verts.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v, end});
    return static_cast<unsigned>(verts.size() - 1);
  }
  // Stores the triangle counter-clockwise seen from the side its normals face.
  void Tri(unsigned a, unsigned b, unsigned c) {
    // Capsule vertices are judged where a stretched capsule puts them, so the
    // band at the equator (no area until stretched) faces outward too.
    auto P = [&](unsigned i) { return Vec3(verts[i].px, verts[i].py + verts[i].end, verts[i].pz); };
    auto N = [&](unsigned i) { return Vec3(verts[i].nx, verts[i].ny, verts[i].nz); };
    Vec3 face = glm::cross(P(b) - P(a), P(c) - P(a));
    // A negative dot product means the face points against its vertices' normals, and swapping two
    // corners turns it round. A triangle without area gives 0 and stays as it is.
    if (glm::dot(face, N(a) + N(b) + N(c)) < 0.0f) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
  }
  void QuadIdx(unsigned a, unsigned b, unsigned c, unsigned d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
};

void BuildBox(Builder& b) {
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // The first edge direction must not be parallel to the normal, so the faces looking along y
    // take x and the other four take y. Each face has its own four corners, 24 in all, because
    // corners of neighbouring faces differ in normal.
    Vec3 u = std::fabs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 v = glm::cross(n, u);
    Vec3 c = n * 0.5f;
    unsigned i0 = b.Add(c - u * 0.5f - v * 0.5f, n, 0, 0);
    unsigned i1 = b.Add(c + u * 0.5f - v * 0.5f, n, 1, 0);
    unsigned i2 = b.Add(c + u * 0.5f + v * 0.5f, n, 1, 1);
    unsigned i3 = b.Add(c - u * 0.5f + v * 0.5f, n, 0, 1);
    b.QuadIdx(i0, i1, i2, i3);
  }
}

void BuildCapsule(Builder& b, int slices, int halfStacks) {
  // Rings from the top pole to the equator (upper half), then from the
  // equator to the bottom pole (lower half); the equator appears twice.
  std::vector<std::vector<unsigned>> rings;
  for (int half = 0; half < 2; ++half) {
    float end = half == 0 ? 1.0f : -1.0f;
    for (int s = 0; s <= halfStacks; ++s) {
      // Both halves reach the equator: with 4 half stacks the upper one ends at 4 * pi / 8 and the
      // lower one starts there. That makes 10 rings of 13 vertices for 12 slices, and the band
      // between the two equator rings becomes the straight part once the halves separate.
      float phi = (half == 0 ? s : halfStacks + s) * math::kPi / (2.0f * halfStacks);
      std::vector<unsigned> ring;
      // Runs to `slices` inclusive: the last vertex repeats the first one's position but has u =
      // 1, so the texture does not run backwards across the seam.
      for (int i = 0; i <= slices; ++i) {
        float th = i * 2.0f * math::kPi / slices;
        Vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
        // With radius 1 about the origin, the position and the normal are the same vector.
        ring.push_back(b.Add(n, n, static_cast<float>(i) / slices, phi / math::kPi, end));
      }
      rings.push_back(ring);
    }
  }
  for (std::size_t r = 0; r + 1 < rings.size(); ++r)
    for (int i = 0; i < slices; ++i) {
      // Next to a pole one triangle of the quad has no area, which is harmless.
      b.QuadIdx(rings[r][i], rings[r][i + 1], rings[r + 1][i + 1], rings[r + 1][i]);
    }
}

void BuildCylinder(Builder& b) {
  const int slices = 24;
  // The caps repeat the rim positions because their normals point along y, while those of the side
  // point outward.
  std::vector<unsigned> top, bottom, capTop, capBottom;
  for (int i = 0; i <= slices; ++i) {
    float th = i * 2.0f * math::kPi / slices;
    Vec3 n(std::cos(th), 0, std::sin(th));
    float u = static_cast<float>(i) / slices;
    top.push_back(b.Add(n * 0.5f + Vec3(0, 0.5f, 0), n, u, 1));
    bottom.push_back(b.Add(n * 0.5f - Vec3(0, 0.5f, 0), n, u, 0));
    capTop.push_back(b.Add(n * 0.5f + Vec3(0, 0.5f, 0), {0, 1, 0}, 0.5f + n.x * 0.5f, 0.5f + n.z * 0.5f));
    capBottom.push_back(b.Add(n * 0.5f - Vec3(0, 0.5f, 0), {0, -1, 0}, 0.5f + n.x * 0.5f, 0.5f + n.z * 0.5f));
  }
  unsigned ct = b.Add({0, 0.5f, 0}, {0, 1, 0}, 0.5f, 0.5f);
  unsigned cb = b.Add({0, -0.5f, 0}, {0, -1, 0}, 0.5f, 0.5f);
  for (int i = 0; i < slices; ++i) {
    b.QuadIdx(top[i], top[i + 1], bottom[i + 1], bottom[i]);
    b.Tri(ct, capTop[i], capTop[i + 1]);
    b.Tri(cb, capBottom[i], capBottom[i + 1]);
  }
}

void BuildPlane(Builder& b) {
  Vec3 n(0, 1, 0);
  // C++ leaves the order of these Add calls open, so the vertices may be stored in another order,
  // but each index still belongs to its own corner.
  b.QuadIdx(b.Add({-0.5f, 0, -0.5f}, n, 0, 0), b.Add({0.5f, 0, -0.5f}, n, 1, 0), b.Add({0.5f, 0, 0.5f}, n, 1, 1),
            b.Add({-0.5f, 0, 0.5f}, n, 0, 1));
}

void BuildQuad(Builder& b) {
  Vec3 n(0, 0, 1);
  b.QuadIdx(b.Add({-0.5f, -0.5f, 0}, n, 0, 0), b.Add({0.5f, -0.5f, 0}, n, 1, 0), b.Add({0.5f, 0.5f, 0}, n, 1, 1),
            b.Add({-0.5f, 0.5f, 0}, n, 0, 1));
}

void BuildDisc(Builder& b) {
  const int slices = 40;
  unsigned c = b.Add({0, 0, 0}, {0, 1, 0}, 0.5f, 0.5f);
  std::vector<unsigned> rim;
  for (int i = 0; i <= slices; ++i) {
    float th = i * 2.0f * math::kPi / slices;
    rim.push_back(b.Add({0.5f * std::cos(th), 0, 0.5f * std::sin(th)}, {0, 1, 0}, 0.5f + 0.5f * std::cos(th),
                        0.5f + 0.5f * std::sin(th)));
  }
  for (int i = 0; i < slices; ++i) b.Tri(c, rim[i], rim[i + 1]);
}

void BuildRing(Builder& b, float inner) {
  const int slices = 48;
  std::vector<unsigned> in, out;
  for (int i = 0; i <= slices; ++i) {
    float th = i * 2.0f * math::kPi / slices;
    Vec3 d(std::cos(th), 0, std::sin(th));
    float u = static_cast<float>(i) / slices;
    out.push_back(b.Add(d * 0.5f, {0, 1, 0}, u, 1));
    // The inner rim has v = 0 and the outer v = 1, so a texture runs across the band. An inner
    // fraction of 0 puts the whole inner rim at the centre.
    in.push_back(b.Add(d * (0.5f * inner), {0, 1, 0}, u, 0));
  }
  for (int i = 0; i < slices; ++i) b.QuadIdx(in[i], in[i + 1], out[i + 1], out[i]);
}

void BuildCone(Builder& b) {
  const int slices = 24;
  const float slope = 0.5f;  // base radius over height
  for (int i = 0; i < slices; ++i) {
    float t0 = i * 2.0f * math::kPi / slices, t1 = (i + 1) * 2.0f * math::kPi / slices, tm = (t0 + t1) * 0.5f;
    // The side falls by 1 while moving out by 0.5, so (1, 0.5) in the outward and y directions is
    // perpendicular to it: -0.5 * 1 + 1 * 0.5 = 0.
    auto side = [&](float th) { return math::Normalized(Vec3(std::cos(th), slope, std::sin(th))); };
    unsigned a = b.Add({0.5f * std::cos(t0), 0, 0.5f * std::sin(t0)}, side(t0), 0, 0);
    unsigned c = b.Add({0.5f * std::cos(t1), 0, 0.5f * std::sin(t1)}, side(t1), 1, 0);
    // Each slice has its own tip vertex, as a single one could not hold a normal fitting every
    // slice; it takes the one at the slice's middle angle.
    unsigned tip = b.Add({0, 1, 0}, side(tm), 0.5f, 1);
    b.Tri(a, c, tip);
  }
  unsigned center = b.Add({0, 0, 0}, {0, -1, 0}, 0.5f, 0.5f);
  std::vector<unsigned> rim;
  for (int i = 0; i <= slices; ++i) {
    float th = i * 2.0f * math::kPi / slices;
    rim.push_back(b.Add({0.5f * std::cos(th), 0, 0.5f * std::sin(th)}, {0, -1, 0}, 0, 0));
  }
  for (int i = 0; i < slices; ++i) b.Tri(center, rim[i], rim[i + 1]);
}

Mesh Upload(const Builder& b) {
  Mesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.verts.size() * sizeof(Vertex)), b.verts.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.idx.size() * sizeof(unsigned)), b.idx.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, px)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, end)));
  // Unbinding keeps later index buffer bindings from changing this vertex array.
  glBindVertexArray(0);
  m.count = static_cast<GLsizei>(b.idx.size());
  return m;
}

}  // namespace

MeshLibrary::MeshLibrary() = default;

MeshLibrary::~MeshLibrary() {
  for (auto& [key, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
}

const Mesh& MeshLibrary::Get(MeshId id, float ringInner) {
  // Ids are 1000 apart to leave room for a ring's inner fraction in hundredths. Ring is number 8,
  // so a fraction of 0.8 gives 8080, and BuildRing gets 80 / 100 back. Fractions that round to the
  // same hundredth share one mesh.
  int key = static_cast<int>(id) * 1000;
  if (id == MeshId::Ring) key += static_cast<int>(std::clamp(ringInner, 0.0f, 0.99f) * 100.0f + 0.5f);
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return it->second;
  Builder b;
  switch (id) {
    case MeshId::Box: BuildBox(b); break;
    case MeshId::Capsule: BuildCapsule(b, 12, 4); break;
    case MeshId::Sphere: BuildCapsule(b, 28, 10); break;
    case MeshId::Cylinder: BuildCylinder(b); break;
    case MeshId::Plane: BuildPlane(b); break;
    case MeshId::Disc: BuildDisc(b); break;
    case MeshId::Cone: BuildCone(b); break;
    case MeshId::Quad: BuildQuad(b); break;
    case MeshId::Ring: BuildRing(b, (key % 1000) / 100.0f); break;
  }
  // Map nodes do not move when others are added, so the returned reference holds for as long as
  // the library does.
  return meshes_.emplace(key, Upload(b)).first->second;
}

}  // namespace engine::gl
