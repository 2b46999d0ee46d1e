/*
 * Supplies the skinned renderer with what one footballer is drawn from: mesh, skeleton, material
 * and palette. The mesh is shared by figures on the same skeleton and holds all hair styles and
 * digit places; the palette, refilled at each call, colours the ones this player wears and hides
 * the others. The skeleton and the default material are loaded on first need through Asset, which
 * logs a load error and gives null.
 */
#include "ui/figure_renderer.h"

#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "ui/footballer_mesh.h"

namespace football {

namespace {

using engine::Vec3;
using engine::Vec4;
namespace slot = figure_slot;

// The skeleton a figure without an animator stands in (kit previews), and
// the material with the numbers' picture.
constexpr const char* kSkeleton = "animation/humanoid.skeleton.json";
constexpr const char* kMaterial = "figures/player.material.json";

// Perceived brightness, green weighing most; the weights add up to 1, so white gives 1.
float Luma(const Vec4& c) { return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z; }

Vec4 Hidden() { return Vec4(0.0f); }

}  // namespace

// A red shirt of (0.85, 0.12, 0.12) has a brightness of about 0.34, so white digits stay white.
// White on white differs by 0, and the digits turn nearly black.
Vec4 FigureRenderer::DrawnNumberColor() const {
  if (std::fabs(Luma(numberColor) - Luma(shirtColor)) >= 0.3f) return numberColor;
  return Luma(shirtColor) > 0.5f ? Vec4(0.06f, 0.06f, 0.1f, 1.0f) : Vec4(1.0f);
}

const engine::Palette& FigureRenderer::palette() {
  engine::Palette& p = palette_;
  p.colors.fill(Vec4(1.0f));
  p.colors[slot::kShirt] = shirtColor;
  p.colors[slot::kShorts] = shortsColor;
  p.colors[slot::kSocks] = socksColor;
  p.colors[slot::kSkin] = skinColor;
  p.colors[slot::kBoots] = bootsColor;
  // Halfway to light grey: boots of 0.08 get soles of 0.465.
  p.colors[slot::kSoles] = Vec4(glm::mix(Vec3(bootsColor), Vec3(0.85f), 0.5f), 1.0f);
  p.colors[slot::kEyes] = Vec4(0.08f, 0.06f, 0.05f, 1.0f);
  // Collar and cuffs in the shorts' colour, or darker when it is the shirt's.
  Vec3 trim = glm::distance(Vec3(shortsColor), Vec3(shirtColor)) > 0.25f ? Vec3(shortsColor) : Vec3(shirtColor) * 0.6f;
  p.colors[slot::kTrim] = Vec4(trim, 1.0f);
  p.colors[slot::kHairShort] = hairStyle == HairStyle::Short ? hairColor : Hidden();
  // A shaved head still shows a shadow of hair: the crop, mostly skin.
  const Vec4 stubble(glm::mix(Vec3(skinColor), Vec3(hairColor), 0.4f), 1.0f);
  p.colors[slot::kHairCrop] = hairStyle == HairStyle::Crop     ? hairColor
                              : hairStyle == HairStyle::Shaved ? stubble
                                                               : Hidden();
  p.colors[slot::kHairCurly] = hairStyle == HairStyle::Curly ? hairColor : Hidden();
  // Only the last two digits count: 107 shows 7 and 100 shows nothing.
  const int n = number % 100;
  const Vec4 ink = DrawnNumberColor();
  p.colors[slot::kNumberTens] = n >= 10 ? ink : Hidden();
  p.colors[slot::kNumberUnits] = n >= 10 ? ink : Hidden();
  p.colors[slot::kNumberSingle] = n > 0 && n < 10 ? ink : Hidden();
  const float cell = 1.0f / kNumberCells;
  p.uvShift.fill(engine::Vec2(0.0f));
  // The mesh's digits all sample the picture's first cell, and the shift moves them along to their
  // own. For 23 the tens move two cells and the units three.
  p.uvShift[slot::kNumberTens].x = static_cast<float>(n / 10) * cell;
  p.uvShift[slot::kNumberUnits].x = static_cast<float>(n % 10) * cell;
  p.uvShift[slot::kNumberSingle].x = static_cast<float>(n) * cell;
  return p;
}

std::shared_ptr<const engine::Mesh> FigureRenderer::SkinnedMesh(const engine::Skeleton& skeleton) {
  return FootballerMesh(skeleton);
}

template <class T>
std::shared_ptr<T> FigureRenderer::Asset(const char* path) {
  // A figure outside a scene falls back on the current engine.
  engine::Engine* e = gameObject()->scene() ? gameObject()->scene()->engine() : engine::Engine::Current();
  if (!e) return nullptr;
  try {
    return e->assets().Load<T>(path);
  } catch (const engine::LoadError& err) {
    engine::log::Error(err.what());
  }
  return nullptr;
}

std::shared_ptr<engine::Skeleton> FigureRenderer::OwnSkeleton() {
  if (!skeletonSought_) skeleton_ = Asset<engine::Skeleton>(kSkeleton);
  // Set even after a failed load, so that the file is not tried again each frame.
  skeletonSought_ = true;
  return skeleton_;
}

std::shared_ptr<const engine::Material> FigureRenderer::DrawMaterial() {
  // Asked first on each call, so a material given later takes over from the default.
  if (material()) return material();
  if (!materialSought_) defaultMaterial_ = Asset<engine::Material>(kMaterial);
  materialSought_ = true;
  return defaultMaterial_;
}

void FigureRenderer::Reflect(engine::TypeBuilder<FigureRenderer>& b) {
  b.Base<engine::Renderer>()
      .Field("height", &FigureRenderer::height)
      .Field("shirtColor", &FigureRenderer::shirtColor)
      .Field("shortsColor", &FigureRenderer::shortsColor)
      .Field("socksColor", &FigureRenderer::socksColor)
      .Field("skinColor", &FigureRenderer::skinColor)
      .Field("hairColor", &FigureRenderer::hairColor)
      .Field("bootsColor", &FigureRenderer::bootsColor)
      .Field("numberColor", &FigureRenderer::numberColor)
      .Field("hairStyle", &FigureRenderer::hairStyle)
      .Field("number", &FigureRenderer::number);
}

}  // namespace football
