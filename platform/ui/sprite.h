#pragma once
// A picture file (PNG under the asset folder) used by UI images and icons.
// Pixels are read by the renderer when it first draws the sprite.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/assets/load_context.h"
#include "platform/core/object.h"

namespace engine {

class Sprite : public Object {
 public:
  explicit Sprite(std::string path) : path_(std::move(path)) {}
  // Path relative to the asset folder.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Textures of materials are the same kind of picture file.
using Texture = Sprite;

// Pictures are small icons and sprites; these bounds keep a broken or hostile
// file from taking the memory (a tiny PNG can claim a huge size).
inline constexpr std::size_t kMaxPictureBytes = 16 * 1024 * 1024;
inline constexpr int kMaxPictureSide = 8192;

// Why `bytes` is not a picture the game can draw, or "".
std::string PictureProblem(const std::string& bytes);

// A sprite field holds the picture's path; the file must be a picture inside
// the asset folder (checked when the file that names it loads).
void ReadValue(std::shared_ptr<Sprite>& out, const Json& j, LoadContext& ctx);
struct WriteContext;
Json WriteValue(const std::shared_ptr<Sprite>& v, const WriteContext& ctx);

}  // namespace engine
