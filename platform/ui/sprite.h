#pragma once
// A picture file (PNG under the asset folder) used by UI images and icons.
// Pixels are read by the renderer when it first draws the sprite.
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

// A sprite field holds the picture's path; the file must exist.
void ReadValue(std::shared_ptr<Sprite>& out, const Json& j, LoadContext& ctx);

}  // namespace engine
