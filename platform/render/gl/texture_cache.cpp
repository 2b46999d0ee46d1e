/*
 * Turns pictures into GL textures and remembers them in two maps, by path for files and by key for
 * pictures made in memory. A file is decoded once and its result kept, while a memory picture is
 * uploaded again into the same texture id when its version changes. Uploads and deletions need the
 * GL context to be current, and that includes the destructor.
 */
#include "platform/render/gl/texture_cache.h"

#include <stb_image.h>

#include <array>

#include "platform/assets/asset_database.h"
#include "platform/core/log.h"
#include "platform/core/text_file.h"
#include "platform/ui/sprite.h"

namespace engine::gl {

GLuint UploadRgba(const unsigned char* pixels, int width, int height) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return t;
}

GLuint UploadImage(const Pixels& image, const Sampling& sampling, GLuint t) {
  if (!t) glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows are packed without padding; at GL's default alignment of 4, a one-channel picture 3 wide
  // would be read as 4 bytes a row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool one = image.channels == 1;
  glTexImage2D(GL_TEXTURE_2D, 0, one ? GL_R8 : GL_RGBA8, image.width, image.height, 0, one ? GL_RED : GL_RGBA,
               GL_UNSIGNED_BYTE, image.pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling.nearest ? GL_NEAREST : GL_LINEAR);
  const GLint wrap = sampling.clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t;
}

// Failed paths hold the id of white_, so the first loop skips it and it is deleted once at the
// end.
TextureCache::~TextureCache() {
  for (auto& [path, t] : textures_)
    if (t.id && t.id != white_.id) glDeleteTextures(1, &t.id);
  for (auto& [key, m] : made_)
    if (m.info.id) glDeleteTextures(1, &m.info.id);
  if (white_.id) glDeleteTextures(1, &white_.id);
}

const TextureInfo& TextureCache::Get(const Texture& picture) {
  if (!picture.inMemory()) return Get(picture.path());
  Made& m = made_[picture.key()];
  const Pixels& image = *picture.image();
  // A 2 x 2 picture of four channels must hold 16 bytes; with fewer, the upload would read past
  // the end. The cast comes first so that the product is not formed in int.
  bool usable = image.width > 0 && image.height > 0 && (image.channels == 1 || image.channels == 4) &&
                image.pixels.size() == static_cast<std::size_t>(image.width) * image.height * image.channels;
  if (!m.info.id || m.version != picture.version()) {
    if (usable) {
      m.info.id = UploadImage(image, picture.sampling(), m.info.id);
      m.info.width = image.width;
      m.info.height = image.height;
    } else {
      log::Error("the picture \"" + picture.path() + "\" has no usable pixels");
      // A texture of its own and not white(), because a later good version is uploaded into this
      // id and would repaint the shared white. An id from an earlier version is kept, so the last
      // good picture stays visible.
      if (!m.info.id) m.info.id = UploadRgba(std::array<unsigned char, 4>{255, 255, 255, 255}.data(), 1, 1);
    }
    // Stored on failure too, so a bad version is reported once and not at every call.
    m.version = picture.version();
  }
  return m.info;
}

GLuint TextureCache::white() {
  if (!white_.id) {
    const unsigned char px[4] = {255, 255, 255, 255};
    white_.id = UploadRgba(px, 1, 1);
  }
  return white_.id;
}

namespace {

// The file's bytes, or "" with `problem` said.
std::string PictureBytes(const AssetDatabase* assets, const std::string& path, std::string& problem) {
  std::string bytes;
  if (!assets) {
    problem = ReadTextFile(path, kMaxPictureBytes, bytes);
    return bytes;
  }
  try {
    bytes = assets->ReadBytes(path, kMaxPictureBytes);
  } catch (const LoadError& e) {
    problem = e.what();
  }
  return bytes;
}
}  // namespace

const TextureInfo& TextureCache::Get(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second;
  TextureInfo info;
  std::string problem;
  std::string bytes = PictureBytes(assets_, path, problem);
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, n = 0;
  unsigned char* px = nullptr;
  if (problem.empty()) problem = PictureHeaderProblem(bytes);
  if (problem.empty()) {
    // Rows top first, as GL's texture coordinates count v from the first row.
    stbi_set_flip_vertically_on_load(0);
    // The 4 asks for RGBA whatever the file holds, as UploadRgba() expects; n receives the file's
    // own channel count.
    px = stbi_load_from_memory(data, size, &w, &h, &n, 4);
    if (!px) problem = stbi_failure_reason() ? stbi_failure_reason() : "unknown";
  }
  if (px) {
    info.id = UploadRgba(px, w, h);
    info.width = w;
    info.height = h;
    stbi_image_free(px);
  } else {
    log::Error("cannot read the picture \"" + path + "\": " + problem);
    info.id = white();
  }
  // Failures are stored as well, so a path is tried once. A std::map keeps its nodes in place, so
  // the returned reference outlives later inserts.
  return textures_.emplace(path, info).first->second;
}

}  // namespace engine::gl
