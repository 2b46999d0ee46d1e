#pragma once
// Size of the window in its own pixels (those of mouse and touch positions;
// on a high-density display the drawing surface may have more). The window
// keeps it up to date; without a window it stays at a default so that
// cameras still answer ray and point queries.
//
// Game code asks for full screen or a window size here; the window carries
// the request out at the start of the next frame (without a window nothing
// happens). Each engine has its own (the one current on the thread).
namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  static int width();
  static int height();
  static void SetSize(int width, int height);

  static bool fullScreen();
  static void SetFullScreen(bool on);
  // A window size in window pixels (kept for when full screen ends).
  static void SetResolution(int width, int height);

  // ---- the window's side ----
  struct Requests {
    int fullScreen = -1;  // -1: no change, else 0 or 1
    int width = 0;        // 0: no change
    int height = 0;
  };
  // The requests since the last call.
  static Requests TakeRequests();
  // What the window shows now.
  static void SetFullScreenState(bool on);
};

}  // namespace engine
