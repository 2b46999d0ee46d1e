#pragma once
// Size of the window in its own pixels (those of mouse and touch positions;
// on a high-density display the drawing surface may have more). The window
// keeps it up to date; without a window it stays at a default so that
// cameras still answer ray and point queries.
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
