#pragma once
// A material: a colour and pictures by property name ("_MainTexture"). A
// material file is shared by every renderer that names it, so changing its
// texture changes what all of them show.
//
// File: {"type": "Material", "color": [r, g, b, a],
//        "textures": {"_MainTexture": "path/to/picture.png"}}
#include <map>
#include <memory>
#include <string>

#include "platform/assets/asset_database.h"
#include "platform/core/math.h"
#include "platform/ui/sprite.h"

namespace engine {

template <class T>
class TypeBuilder;

class Material : public DataAsset {
 public:
  static constexpr const char* kMainTexture = "_MainTexture";

  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};

  void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
  // The picture under that property, or null.
  std::shared_ptr<Texture> GetTexture(const std::string& property) const;
  std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTexture); }
  const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

  static void Reflect(TypeBuilder<Material>& b);

 private:
  std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
