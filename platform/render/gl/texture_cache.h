#pragma once
// Pictures of the asset folder as GL textures, loaded (stb_image) on first use
// and kept for the life of the GL context. A picture that cannot be read is
// reported once and drawn plain white.
#include <map>
#include <string>

#include "platform/render/gl/gl.h"

namespace engine {
class AssetDatabase;
}

namespace engine::gl {

struct TextureInfo {
  GLuint id = 0;
  int width = 1;
  int height = 1;
};

class TextureCache {
 public:
  explicit TextureCache(const AssetDatabase* assets) : assets_(assets) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of a picture path under the asset folder.
  const TextureInfo& Get(const std::string& path);
  GLuint white();

 private:
  const AssetDatabase* assets_;
  std::map<std::string, TextureInfo> textures_;
  TextureInfo white_;
};

// An RGBA8 texture with mipmaps, repeating.
GLuint UploadRgba(const unsigned char* pixels, int width, int height);

}  // namespace engine::gl
