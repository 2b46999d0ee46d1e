#pragma once
// The size the window system really gives a window. SDL reports the size it
// asked for; on an X server without a window manager a full-screen request
// is granted by SDL's word and by nobody else, so the window stays as it was
// while SDL reports the screen's size. Where the real size cannot be asked
// (another video driver), the answer is none.
#include <optional>

struct SDL_Window;

namespace engine {

struct WindowSize {
  int w = 0, h = 0;
};

std::optional<WindowSize> RealWindowSize(SDL_Window* window);

}  // namespace engine
