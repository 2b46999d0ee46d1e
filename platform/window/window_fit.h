#pragma once
// Where a new window goes: the window and its frame (title bar, borders) must
// fit the part of the screen that panels leave free, so that the title bar
// can be reached on a screen no larger than the wanted size.
namespace engine {

struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
};
struct WindowFrame {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// What window managers typically add, for the first placement, before the
// real frame is known.
inline constexpr WindowFrame kTypicalFrame{40, 4, 4, 4};

// The window's inner rectangle: the wanted size, shrunk with its shape kept
// until window and frame fit `usable`, centred there.
ScreenRect FitWindow(int wantW, int wantH, const ScreenRect& usable, const WindowFrame& frame);

}  // namespace engine
