/*
 * Stores a material's pictures by property name, with no null entries, and binds its fields for
 * reflection, where the picture map needs a reader of its own.
 */
#include "platform/render/material.h"

#include "platform/assets/reflect.h"

namespace engine {

// A null texture removes the entry, so GetTexture gives null both for a property never set and for
// one cleared.
void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
  if (texture)
    textures_[property] = std::move(texture);
  else
    textures_.erase(property);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

void Material::Reflect(TypeBuilder<Material>& b) {
  b.Field("color", &Material::color)
      .Field("surface", &Material::surface)
      .Field("unlit", &Material::unlit)
      .Field("doubleSided", &Material::doubleSided)
      .Field("tiling", &Material::tiling)
      .Field("maskColor", &Material::maskColor)
      .Field("maskRect", &Material::maskRect)
      .Field("shine", &Material::shine)
      .Custom("textures", [](Material& m, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) {
          ctx.Error("expected an object of picture paths by property name");
          return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
          auto g = ctx.Push(it.key());
          std::shared_ptr<Texture> tex;
          // If tex is still null after the read, SetTexture drops the property instead of storing
          // a null.
          ReadValue(tex, it.value(), ctx);
          m.SetTexture(it.key(), std::move(tex));
        }
      });
}

}  // namespace engine
