#include "app/window_settings.h"

#include <algorithm>

#include "match/game_settings.h"
#include "platform/render/screen.h"

namespace app {
namespace {
namespace keys = football::settings;
// A size dragged at the window is stored once it has stayed this long.
constexpr double kSettleSeconds = 0.5;
constexpr int kSmallest = 240;
}  // namespace

engine::WindowSystem::Options StoredWindowOptions(engine::Settings& s, engine::WindowSystem::Options o) {
  int w = s.GetInt(keys::kWindowWidth, o.width);
  int h = s.GetInt(keys::kWindowHeight, o.height);
  if (w >= kSmallest && h >= kSmallest && w <= 16384 && h <= 16384) {
    o.width = w;
    o.height = h;
  }
  o.fullscreen = s.GetInt(keys::kFullScreen, o.fullscreen ? 1 : 0) != 0;
  return o;
}

WindowSettingsKeeper::WindowSettingsKeeper(engine::WindowSystem& window) : window_(window) {}

WindowSettingsKeeper::State WindowSettingsKeeper::Stored(engine::Settings& s) const {
  State st;
  st.fullScreen = s.GetInt(keys::kFullScreen, synced_.fullScreen) != 0 ? 1 : 0;
  st.width = s.GetInt(keys::kWindowWidth, synced_.width);
  st.height = s.GetInt(keys::kWindowHeight, synced_.height);
  return st;
}

WindowSettingsKeeper::State WindowSettingsKeeper::Shown() const {
  return {window_.fullscreen() ? 1 : 0, window_.windowedWidth(), window_.windowedHeight()};
}

void WindowSettingsKeeper::BeginFrame(engine::Engine& engine) {
  engine::Settings& s = engine.settings();
  if (!started_) {
    started_ = true;
    // The window opened from the stored settings (fitted to the screen, it
    // may show less): what it shows is stored once it has settled, without
    // asking it again for what it could not give.
    synced_ = Shown();
    synced_ = Stored(s);
  }
  const State stored = Stored(s);
  if (!(stored == synced_)) {
    // The options screen changed a setting: the window follows.
    if (stored.fullScreen != synced_.fullScreen) engine::Screen::SetFullScreen(stored.fullScreen != 0);
    if ((stored.width != synced_.width || stored.height != synced_.height) && stored.width >= kSmallest &&
        stored.height >= kSmallest)
      engine::Screen::SetResolution(stored.width, stored.height);
    synced_ = stored;
    pendingSince_ = -1.0;
    return;
  }
  const State shown = Shown();
  if (shown == synced_) {
    pendingSince_ = -1.0;
    return;
  }
  // The window changed by itself: store it once it has settled.
  const double now = engine.timeState().unscaledTime;
  if (pendingSince_ < 0.0 || !(shown == pending_)) {
    pending_ = shown;
    pendingSince_ = now;
    // Full screen is a single press: no need to wait for it.
    if (shown.fullScreen == synced_.fullScreen) return;
  } else if (now - pendingSince_ < kSettleSeconds) {
    return;
  }
  s.SetInt(keys::kFullScreen, shown.fullScreen);
  s.SetInt(keys::kWindowWidth, std::max(shown.width, kSmallest));
  s.SetInt(keys::kWindowHeight, std::max(shown.height, kSmallest));
  synced_ = Stored(s);
  pendingSince_ = -1.0;
}

}  // namespace app
