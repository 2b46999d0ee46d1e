#pragma once
// Drawing over everything else in the window (on-screen touch controls, debug
// marks), in window points from the top-left corner.
#include <string>

#include "platform/core/math.h"

namespace engine {

class OverlayPainter {
 public:
  explicit OverlayPainter(void* drawList, Vec2 size) : list_(drawList), size_(size) {}

  Vec2 size() const { return size_; }
  void FillCircle(const Vec2& centre, float radius, const Vec4& color);
  void Circle(const Vec2& centre, float radius, const Vec4& color, float thickness = 2.0f);
  void FillRect(const Vec2& min, const Vec2& max, const Vec4& color, float rounding = 0.0f);
  void Line(const Vec2& a, const Vec2& b, const Vec4& color, float thickness = 2.0f);
  // Text centred on `centre`, `height` points tall.
  void Text(const Vec2& centre, float height, const Vec4& color, const std::string& text);

 private:
  void* list_;  // the HUD's foreground draw list
  Vec2 size_;
};

}  // namespace engine
