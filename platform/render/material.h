#pragma once
// A material: how a surface looks. A colour, pictures by property name
// ("_MainTexture", and "_MaskTexture" for a coverage mask that lays
// `maskColor` over the surface), and the surface's kind:
//   opaque    colour x picture
//   cutout    the same, with the picture's clear parts cut away
//   dithered  cut away in a fine scatter as clear as the picture is, so
//             holes finer than a pixel (a net far away) thin out evenly
//   decal     a picture with premultiplied alpha laid over the vertex colour
//             where the vertex's alpha says (seats showing through a crowd)
// A material file is shared by every renderer that names it, so changing
// its texture changes what all of them show.
//
// File: {"type": "Material", "color": [r, g, b, a], "surface": "opaque",
//        "unlit": false, "doubleSided": false, "tiling": [su, sv, ou, ov],
//        "textures": {"_MainTexture": "path/to/picture.png"},
//        "maskColor": [r, g, b, a], "maskRect": [u, v, width, height]}
#include <map>
#include <memory>
#include <string>

#include "platform/assets/asset_database.h"
#include "platform/assets/enum_names.h"
#include "platform/core/math.h"
#include "platform/ui/sprite.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class SurfaceKind : int { Opaque = 0, Cutout = 1, Dithered = 2, Decal = 3 };

class Material : public DataAsset {
 public:
  static constexpr const char* kMainTexture = "_MainTexture";
  static constexpr const char* kMaskTexture = "_MaskTexture";

  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  SurfaceKind surface = SurfaceKind::Opaque;
  bool unlit = false;
  bool doubleSided = false;
  // The main picture's scale (xy) and offset (zw) over the mesh's uv.
  Vec4 tiling{1.0f, 1.0f, 0.0f, 0.0f};
  // The mask covers this rectangle of the mesh's uv (u, v, width, height).
  Vec4 maskColor{1.0f, 1.0f, 1.0f, 1.0f};
  Vec4 maskRect{0.0f, 0.0f, 1.0f, 1.0f};
  float shine = 0.12f;  // strength of the sun's highlight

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

ENGINE_ENUM_NAMES(engine::SurfaceKind, {engine::SurfaceKind::Opaque, "opaque"}, {engine::SurfaceKind::Cutout, "cutout"},
                  {engine::SurfaceKind::Dithered, "dithered"}, {engine::SurfaceKind::Decal, "decal"});
