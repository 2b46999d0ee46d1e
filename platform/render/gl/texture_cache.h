#pragma once
// Pictures of the asset folder as GL textures, loaded (stb_image) on first use
// and kept for the life of the GL context. A picture that cannot be read is
// reported once and drawn plain white.
#include <cstdint>
#include <map>
#include <string>

#include "platform/render/gl/gl.h"
#include "platform/ui/sprite.h"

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
  // The texture of a picture, a file's or one made in memory.
  const TextureInfo& Get(const Texture& picture);
  GLuint white();

 private:
  struct Made {
    TextureInfo info;
    unsigned version = 0;
  };
  const AssetDatabase* assets_;
  std::map<std::string, TextureInfo> textures_;
  std::map<std::uint64_t, Made> made_;
  TextureInfo white_;
};

// An RGBA8 texture with mipmaps, repeating.
GLuint UploadRgba(const unsigned char* pixels, int width, int height);
// A picture made in memory (RGBA8 or one channel of coverage), with mipmaps,
// into `texture` (made when 0).
GLuint UploadImage(const Pixels& image, const Sampling& sampling, GLuint texture = 0);

}  // namespace engine::gl
