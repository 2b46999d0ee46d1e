#pragma once
// Size of the drawing area in pixels. The window keeps it up to date; without
// a window it stays at a default so cameras still answer ray and point queries.
namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  static int width();
  static int height();
  static void SetSize(int width, int height);
};

}  // namespace engine
