/*
 * Keeps the window's reported size and full-screen state apart from the requests of game code. A
 * request changes nothing that can be read here until the window takes it and reports back.
 */
#include "platform/render/screen.h"

namespace engine {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
bool g_fullScreen = false;
Screen::Requests g_requests;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int width, int height) {
  // Sizes of 0 or less become 1, so a ratio of the two stays defined.
  g_width = width > 0 ? width : 1;
  g_height = height > 0 ? height : 1;
}

bool Screen::fullScreen() { return g_fullScreen; }
void Screen::SetFullScreen(bool on) { g_requests.fullScreen = on ? 1 : 0; }
void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) return;
  g_requests.width = width;
  g_requests.height = height;
}

Screen::Requests Screen::TakeRequests() {
  Requests r = g_requests;
  g_requests = Requests{};
  return r;
}

void Screen::SetFullScreenState(bool on) { g_fullScreen = on; }

}  // namespace engine
