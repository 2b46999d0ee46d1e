/*
 * Turns materials into comparable values and bakes static items into one world-space mesh per key,
 * so that many items can share a draw. Merged() hashes its items, rebuilds a batch when the hash
 * differs from the stored one, and marks the batch as used. Sweep() drops unmarked batches and
 * clears the marks, so it belongs after the Merged() calls of a round, not between them.
 */
#include "platform/render/gl/static_batches.h"

#include <cstring>
#include <tuple>

#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {

namespace {

// Feeds both operator< and Key(), so a new float field has to be added here for either to notice
// it.
std::array<float, 17> Floats(const MaterialState& m) {
  return {m.color.x,    m.color.y,    m.color.z,     m.color.w,     m.tiling.x,    m.tiling.y,
          m.tiling.z,   m.tiling.w,   m.maskColor.x, m.maskColor.y, m.maskColor.z, m.maskColor.w,
          m.maskRect.x, m.maskRect.y, m.maskRect.z,  m.maskRect.w,  m.shine};
}

struct Hash {
  std::uint64_t h = 1469598103934665603ull;
  void Add(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  template <class T>
  void Add(const T& v) {
    Add(&v, sizeof v);
  }
};

}  // namespace

// Texture lookups can upload, so a GL context must be current. A picture that is not set leaves
// its id at 0.
MaterialState MaterialState::Of(const Material* m, TextureCache& textures) {
  MaterialState s;
  if (!m) return s;
  s.surface = static_cast<int>(m->surface);
  s.unlit = m->unlit;
  s.doubleSided = m->doubleSided;
  if (auto t = m->mainTexture()) s.texture = textures.Get(*t).id;
  if (auto t = m->GetTexture(Material::kMaskTexture)) s.mask = textures.Get(*t).id;
  s.color = m->color;
  s.tiling = m->tiling;
  s.maskColor = m->maskColor;
  s.maskRect = m->maskRect;
  s.shine = m->shine;
  return s;
}

bool MaterialState::operator<(const MaterialState& o) const {
  auto a = std::make_tuple(surface, unlit, doubleSided, texture, mask);
  auto b = std::make_tuple(o.surface, o.unlit, o.doubleSided, o.texture, o.mask);
  if (a != b) return a < b;
  return Floats(*this) < Floats(o);
}

// A default state gives 0ls:0:0:1.000000 and so on: surface, lit, single-sided, texture, mask,
// then the floats.
std::string MaterialState::Key() const {
  std::string k = std::to_string(surface) + (unlit ? "u" : "l") + (doubleSided ? "d" : "s") + ":" +
                  std::to_string(texture) + ":" + std::to_string(mask);
  for (float f : Floats(*this)) k += ":" + std::to_string(f);
  return k;
}

std::shared_ptr<const Mesh> StaticBatches::Merged(const std::string& key, const std::vector<const DrawItem*>& items) {
  Hash sig;
  // Order counts: the same items in another sequence give another hash and a rebuild.
  for (const DrawItem* it : items) {
    sig.Add(it->mesh->id());
    sig.Add(it->mesh->version());
    sig.Add(glm::value_ptr(it->model), sizeof(float) * 16);
    sig.Add(glm::value_ptr(it->color), sizeof(float) * 4);
    if (it->palette) sig.Add(*it->palette);
  }
  Entry& e = batches_[key];
  // Set before the early return, so an unchanged batch outlives the next Sweep().
  e.used = true;
  if (e.mesh && e.signature == sig.h) return e.mesh;
  // A fresh mesh instead of an edit in place leaves holders of the old one undisturbed.
  auto merged = std::make_shared<Mesh>();
  for (const DrawItem* it : items) {
    const Mesh& m = *it->mesh;
    const auto base = static_cast<std::uint32_t>(merged->vertices.size());
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(it->model)));
    for (const MeshVertex& v : m.vertices) {
      MeshVertex w = v;
      Vec4 tint = it->palette ? it->palette->colors[v.slot] : Vec4(1.0f);
      if (tint.w <= 0.0f) tint = Vec4(0.0f);  // hidden slots become nothing
      w.position = Vec3(it->model * glm::vec4(v.position, 1.0f));
      w.normal = math::Normalized(normals * v.normal);
      w.color = v.color * it->color * Vec4(Vec3(tint), 1.0f);
      if (it->palette) w.uv += it->palette->uvShift[v.slot];
      w.slot = 0;
      merged->vertices.push_back(w);
    }
    // Indices shift by the vertices already merged: after a 24-vertex box, index 0 of the next
    // item becomes 24.
    for (std::uint32_t i : m.indices) merged->indices.push_back(base + i);
  }
  merged->Changed();
  e.signature = sig.h;
  e.mesh = std::move(merged);
  return e.mesh;
}

void StaticBatches::Sweep() {
  for (auto it = batches_.begin(); it != batches_.end();) {
    if (!it->second.used) {
      it = batches_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace engine::gl
