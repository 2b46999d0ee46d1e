#pragma once
// A footballer drawn on his object (feet at the origin, facing forward): the
// shared footballer mesh skinned to the animator's skeleton, dressed by this
// player's palette: shirt, shorts and socks of his kit, collar and cuffs,
// skin, hair of one of four styles, boots, and his number on the back (in
// `numberColor`, or in black or white when that would not show on the
// shirt). The numbers come from the material's picture: the figures'
// material file unless the renderer names another; `height` scales the body.
#include <memory>

#include "platform/render/skinned_mesh_renderer.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

enum class HairStyle : int { Short = 0, Crop = 1, Curly = 2, Shaved = 3 };

class FigureRenderer : public engine::SkinnedMeshRenderer {
 public:
  float height = 1.8f;
  engine::Vec4 shirtColor{0.85f, 0.12f, 0.12f, 1.0f};
  engine::Vec4 shortsColor{0.95f, 0.95f, 0.95f, 1.0f};
  engine::Vec4 socksColor{0.85f, 0.12f, 0.12f, 1.0f};
  engine::Vec4 skinColor{0.87f, 0.68f, 0.54f, 1.0f};
  engine::Vec4 hairColor{0.20f, 0.13f, 0.08f, 1.0f};
  engine::Vec4 bootsColor{0.08f, 0.08f, 0.08f, 1.0f};
  engine::Vec4 numberColor{1.0f, 1.0f, 1.0f, 1.0f};
  HairStyle hairStyle = HairStyle::Short;
  int number = 0;  // 0: no number

  // The palette this frame's drawing uses (kit, hair, number).
  const engine::Palette& palette();
  // The number's colour as drawn (readable on the shirt).
  engine::Vec4 DrawnNumberColor() const;

  static void Reflect(engine::TypeBuilder<FigureRenderer>& b);

 protected:
  std::shared_ptr<const engine::Mesh> SkinnedMesh(const engine::Skeleton& skeleton) override;
  std::shared_ptr<engine::Skeleton> OwnSkeleton() override;
  const engine::Palette* DrawPalette() override { return &palette(); }
  std::shared_ptr<const engine::Material> DrawMaterial() override;
  float DrawScale() const override { return height / 1.8f; }

 private:
  engine::Palette palette_;
  template <class T>
  std::shared_ptr<T> Asset(const char* path);
  std::shared_ptr<engine::Skeleton> skeleton_;
  std::shared_ptr<engine::Material> defaultMaterial_;
  bool skeletonSought_ = false, materialSought_ = false;  // a missing file is said once
};

}  // namespace football

ENGINE_ENUM_NAMES(football::HairStyle, {football::HairStyle::Short, "short"}, {football::HairStyle::Crop, "crop"},
                  {football::HairStyle::Curly, "curly"}, {football::HairStyle::Shaved, "shaved"});
