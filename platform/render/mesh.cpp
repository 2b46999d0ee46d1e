/*
 * Hands out unit meshes that are built on first request and then shared, as const, by later
 * callers. Each shape function runs a small recipe through a MeshBuilder, and Changed() sets the
 * version and bounds once the vertices are complete. Fixed shapes live in function-local statics;
 * shapes that depend on a ratio live in a map.
 */
#include "platform/render/mesh.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/render/mesh_builder.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextMesh{1};

std::shared_ptr<const Mesh> Made(const std::function<void(MeshBuilder&)>& build) {
  auto m = std::make_shared<Mesh>();
  MeshBuilder b(*m);
  build(b);
  m->Changed();
  return m;
}
}  // namespace

Mesh::Mesh() : id_(g_nextMesh++) {}

void Mesh::Changed() {
  ++version_;
  if (vertices.empty()) {
    min_ = max_ = Vec3(0.0f);
    return;
  }
  min_ = max_ = vertices.front().position;
  for (const auto& v : vertices) {
    min_ = glm::min(min_, v.position);
    max_ = glm::max(max_, v.position);
  }
}

namespace meshes {

std::shared_ptr<const Mesh> Box() {
  static auto m = Made([](MeshBuilder& b) { b.Box(Vec3(1.0f)); });
  return m;
}
std::shared_ptr<const Mesh> Sphere() {
  static auto m = Made([](MeshBuilder& b) { b.Ellipsoid(Vec3(0.5f), 24, 14); });
  return m;
}
std::shared_ptr<const Mesh> Cylinder() {
  static auto m = Made([](MeshBuilder& b) { b.Cylinder(0.5f, 1.0f, 20); });
  return m;
}
std::shared_ptr<const Mesh> Cone() {
  static auto m = Made([](MeshBuilder& b) { b.Cone(0.5f, 1.0f, 20); });
  return m;
}
std::shared_ptr<const Mesh> Plane() {
  static auto m = Made([](MeshBuilder& b) {
    b.Plane(Vec2(1.0f));
    AddBackFaces(b.mesh());
  });
  return m;
}
std::shared_ptr<const Mesh> Disc() {
  static auto m = Made([](MeshBuilder& b) {
    b.Disc(0.5f, 32);
    AddBackFaces(b.mesh());
  });
  return m;
}
std::shared_ptr<const Mesh> Quad() {
  static auto m = Made([](MeshBuilder& b) { b.Rect(Vec2(1.0f)); });
  return m;
}

// Shapes by a size ratio, kept per ratio (rounded to a hundredth).
template <class Build>
std::shared_ptr<const Mesh> ByRatio(std::map<int, std::shared_ptr<const Mesh>>& cache, float ratio, Build build) {
  // Ring and Capsule pass different lambda types, so each gets its own instantiation and lock
  // beside its own cache. The lock is held through the build, so two threads cannot make the same
  // ratio twice.
  static std::mutex lock;
  std::lock_guard<std::mutex> g(lock);
  // A ratio of 0.754 gives key 75, and the shape is built from 0.75, whichever caller comes first.
  int key = static_cast<int>(std::lround(ratio * 100.0f));
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  auto m = Made([&](MeshBuilder& b) { build(b, static_cast<float>(key) / 100.0f); });
  cache.emplace(key, m);
  return m;
}

std::shared_ptr<const Mesh> Ring(float inner) {
  static std::map<int, std::shared_ptr<const Mesh>> cache;
  // The cap keeps the hole smaller than the rim: an inner radius of at most 0.495 against 0.5.
  return ByRatio(cache, std::clamp(inner, 0.0f, 0.99f), [](MeshBuilder& b, float r) {
    b.Ring(0.5f, 0.5f * r, 40);
    AddBackFaces(b.mesh());
  });
}

std::shared_ptr<const Mesh> Capsule(float straight) {
  static std::map<int, std::shared_ptr<const Mesh>> cache;
  return ByRatio(cache, std::max(0.0f, straight), [](MeshBuilder& b, float s) {
    std::vector<LoftRing> rings;
    const int half = 6;
    for (int i = 0; i <= half; ++i) {  // bottom pole up to the equator
      float a = -math::kPi * 0.5f + math::kPi * 0.5f * static_cast<float>(i) / half;
      rings.push_back({-s * 0.5f + 0.5f * std::sin(a), Vec2(0.5f * std::cos(a)), Vec2(0.0f)});
    }
    // The equator appears in both loops, and the band between its two rings is the straight part.
    // With s = 2 the rings run from y -1.5 to 1.5.
    for (int i = 0; i <= half; ++i) {  // equator up to the top pole
      float a = math::kPi * 0.5f * static_cast<float>(i) / half;
      rings.push_back({s * 0.5f + 0.5f * std::sin(a), Vec2(0.5f * std::cos(a)), Vec2(0.0f)});
    }
    b.Loft(rings, 16);
  });
}

}  // namespace meshes
}  // namespace engine
