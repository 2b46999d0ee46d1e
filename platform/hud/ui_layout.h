#pragma once
// Layout of UI items: rectangles from rectangle transforms, the scale of a
// screen-space canvas, and the shape of (partly) filled images. Canvas units
// are reference pixels with y up; picture coordinates have (0, 0) at the
// picture's top-left.
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/ui_components.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

struct Rect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(const Vec2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

// The rectangle of an item inside its parent's: anchors as fractions of the
// parent, the pivot placed at the anchor point plus the anchored position,
// the size the anchors span plus sizeDelta.
Rect LayoutRect(const RectTransform& rt, const Rect& parent);

// Screen pixels per reference pixel of a screen-space canvas.
float CanvasScale(const Canvas& canvas, float screenWidth, float screenHeight);

// Where an item of a screen-space canvas lies, in that canvas's units, on a
// screen of the given size (scales of items aside); none when the item is
// on no screen-space canvas.
bool ItemRect(const GameObject& item, float screenWidth, float screenHeight, Rect& out);

struct Vertex {
  Vec2 position;  // canvas units
  Vec2 uv;        // picture coordinates
};

// Triangles covering the shown part of an image in `rect` (all of it unless
// the image is filled).
void ImageGeometry(const Image& image, const Rect& rect, std::vector<Vertex>& vertices, std::vector<unsigned>& indices);

// Area of the triangles, for checks.
float GeometryArea(const std::vector<Vertex>& vertices, const std::vector<unsigned>& indices);

}  // namespace engine::ui
