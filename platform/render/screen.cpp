/*
 * Holds one record of window size, full-screen state and pending requests per engine.
 * SetFullScreen and SetResolution write to the requests alone, so fullScreen() and width() change
 * when the window side answers through SetFullScreenState and SetSize.
 */
#include "platform/render/screen.h"

#include "platform/core/engine_local.h"

namespace engine {
namespace {
// Each engine has its own window (or none).
struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  bool fullScreen = false;
  Screen::Requests requests;
};
const EngineLocal<ScreenState> kScreen;
}  // namespace

int Screen::width() { return kScreen->width; }
int Screen::height() { return kScreen->height; }
void Screen::SetSize(int width, int height) {
  ScreenState& s = kScreen;
  // A size of 0 or less is stored as 1, keeping both sides positive.
  s.width = width > 0 ? width : 1;
  s.height = height > 0 ? height : 1;
}

bool Screen::fullScreen() { return kScreen->fullScreen; }
void Screen::SetFullScreen(bool on) { kScreen->requests.fullScreen = on ? 1 : 0; }
void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) return;
  ScreenState& s = kScreen;
  s.requests.width = width;
  s.requests.height = height;
}

Screen::Requests Screen::TakeRequests() {
  ScreenState& s = kScreen;
  Requests r = s.requests;
  // Cleared on taking, so a request is handed over once.
  s.requests = Requests{};
  return r;
}

void Screen::SetFullScreenState(bool on) { kScreen->fullScreen = on; }

}  // namespace engine
