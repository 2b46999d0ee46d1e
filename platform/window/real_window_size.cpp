#include "platform/window/real_window_size.h"

#include <dlfcn.h>

#include <SDL.h>
#include <SDL_syswm.h>

namespace engine {

std::optional<WindowSize> RealWindowSize(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  // Xlib is loaded already (SDL's X11 driver runs on it); asked by name, so
  // that the build needs no X11 headers of its own.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return std::nullopt;
  using GetGeometry =
      int (*)(void*, unsigned long, unsigned long*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
  auto getGeometry = reinterpret_cast<GetGeometry>(dlsym(xlib, "XGetGeometry"));
  unsigned long root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  const bool ok = getGeometry &&
                  getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth) != 0;
  dlclose(xlib);
  if (!ok) return std::nullopt;
  return WindowSize{static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace engine
