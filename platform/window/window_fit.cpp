/*
 * Works out a new window's inner rectangle in two steps, first the size and then the position.
 */
#include "platform/window/window_fit.h"

#include <algorithm>

namespace engine {

ScreenRect FitWindow(int wantW, int wantH, const ScreenRect& usable, const WindowFrame& frame) {
  // At least 1, so that a frame larger than the usable area still leaves a positive scale.
  const int roomW = std::max(1, usable.w - frame.left - frame.right);
  const int roomH = std::max(1, usable.h - frame.top - frame.bottom);
  ScreenRect r;
  r.w = std::max(1, wantW);
  r.h = std::max(1, wantH);
  if (r.w > roomW || r.h > roomH) {
    // The tighter side decides: 1280 x 720 wanted in a room of 1272 x 676 scales by 676/720,
    // giving a width of 1201.
    const double scale = std::min(static_cast<double>(roomW) / r.w, static_cast<double>(roomH) / r.h);
    r.w = std::clamp(static_cast<int>(r.w * scale), 1, roomW);
    r.h = std::clamp(static_cast<int>(r.h * scale), 1, roomH);
  }
  // Window and frame are centred together, then the left border is added to reach the inner edge.
  r.x = usable.x + (usable.w - (r.w + frame.left + frame.right)) / 2 + frame.left;
  r.y = usable.y + (usable.h - (r.h + frame.top + frame.bottom)) / 2 + frame.top;
  return r;
}

}  // namespace engine
