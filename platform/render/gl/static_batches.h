#pragma once
// What the GPU needs of a material (its pictures as textures), comparable so
// that items of equal materials share a draw call; and the merged meshes of
// static items, one per material, made once and again only when the items
// change.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/gl/texture_cache.h"

namespace engine::gl {

struct MaterialState {
  int surface = 0;
  bool unlit = false;
  bool doubleSided = false;
  GLuint texture = 0;
  GLuint mask = 0;
  Vec4 color{1.0f};
  Vec4 tiling{1.0f, 1.0f, 0.0f, 0.0f};
  Vec4 maskColor{1.0f};
  Vec4 maskRect{0.0f, 0.0f, 1.0f, 1.0f};
  float shine = 0.12f;

  // Null: plain white, lit.
  static MaterialState Of(const Material* m, TextureCache& textures);
  bool operator<(const MaterialState& o) const;
  std::string Key() const;
};

class StaticBatches {
 public:
  // The items (static, unskinned) merged into one mesh in world space, their
  // colours and palettes baked into the vertices; the same mesh as last
  // time while the items are the same.
  std::shared_ptr<const Mesh> Merged(const std::string& key, const std::vector<const DrawItem*>& items);
  // Forgets batches not asked for since the last sweep.
  void Sweep();

 private:
  struct Entry {
    std::uint64_t signature = 0;
    std::shared_ptr<Mesh> mesh;
    bool used = false;
  };
  std::map<std::string, Entry> batches_;
};

}  // namespace engine::gl
