#pragma once
// User-interface items: canvases in screen or world space, rectangle
// transforms, images (sprite, colour, fill amount, enabled flag) and text
// labels. They only describe what is shown; the renderer draws them.
#include <memory>
#include <string>

#include "platform/assets/enum_names.h"
#include "platform/assets/string_table.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/sprite.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class CanvasMode : int { ScreenSpace = 0, WorldSpace = 1 };
enum class ImageType : int { Simple = 0, Filled = 1 };
enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial360 = 2 };
enum class TextAlign : int { Left = 0, Center = 1, Right = 2 };

// The root of a UI tree. Screen-space canvases lay out in pixels of a
// reference resolution scaled to the window; world-space ones stand in the
// scene at their transform, `pixelsPerUnit` pixels to a metre.
class Canvas : public Component {
 public:
  CanvasMode renderMode = CanvasMode::ScreenSpace;
  int sortingOrder = 0;
  Vec2 referenceResolution{1280.0f, 720.0f};
  // How a window of another shape scales the reference: 0 by its width, 1 by
  // its height, in between a blend of the two.
  float matchWidthOrHeight = 0.5f;
  float pixelsPerUnit = 100.0f;
  static void Reflect(TypeBuilder<Canvas>& b);
};

// Placement of a UI item inside its parent's rectangle: anchors as fractions
// of the parent, a pivot as a fraction of itself, an offset and a size in pixels.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};
  static void Reflect(TypeBuilder<RectTransform>& b);
};

class Image : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;  // shown part of a filled image, 0..1
  // Where filling starts: horizontal 0 left, 1 right; vertical 0 bottom, 1
  // top; radial 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;  // radial fills
  static void Reflect(TypeBuilder<Image>& b);
};

// A label. Written with a `key`, it shows that text of the tables in the
// language shown when it was loaded; code may set `text` at any time.
class Text : public Component {
 public:
  std::string text;
  TextKey key;
  float fontSize = 24.0f;
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  TextAlign alignment = TextAlign::Center;
  static void Reflect(TypeBuilder<Text>& b);
};

// A button: a click sends `message` (with `argument`) to the components of
// `target` (their entry points, like animation events).
class Button : public Component {
 public:
  Ref<GameObject> target;
  std::string message;
  std::string argument;
  bool interactable = true;
  void Click();
  static void Reflect(TypeBuilder<Button>& b);
};

class Engine;
// Shows `code`'s texts from now on: the tables switch, and every keyed label
// of the current and the kept scene shows its words anew. False (nothing
// changes) when the language is not shipped.
bool UseLanguage(Engine& engine, std::string_view code);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CanvasMode, {engine::CanvasMode::ScreenSpace, "ScreenSpace"},
                  {engine::CanvasMode::WorldSpace, "WorldSpace"});
ENGINE_ENUM_NAMES(engine::ImageType, {engine::ImageType::Simple, "Simple"}, {engine::ImageType::Filled, "Filled"});
ENGINE_ENUM_NAMES(engine::FillMethod, {engine::FillMethod::Horizontal, "Horizontal"},
                  {engine::FillMethod::Vertical, "Vertical"}, {engine::FillMethod::Radial360, "Radial360"});
ENGINE_ENUM_NAMES(engine::TextAlign, {engine::TextAlign::Left, "Left"}, {engine::TextAlign::Center, "Center"},
                  {engine::TextAlign::Right, "Right"});
