#pragma once
// The window's stored settings: full screen and the window's size come from
// the settings when the window opens, and stay in step with them while the
// game runs. A change in the options screen goes to the window; a change at
// the window (F11, dragging its edge) goes to the settings once it has
// settled, so that the next run opens the same way.
#include "platform/core/engine.h"
#include "platform/window/window_system.h"

namespace app {

// The stored size and full-screen flag, over `defaults`.
engine::WindowSystem::Options StoredWindowOptions(engine::Settings& settings, engine::WindowSystem::Options defaults);

class WindowSettingsKeeper : public engine::EngineSystem {
 public:
  explicit WindowSettingsKeeper(engine::WindowSystem& window);
  void BeginFrame(engine::Engine& engine) override;

 private:
  struct State {
    int fullScreen = 0;
    int width = 0;
    int height = 0;
    bool operator==(const State&) const = default;
  };
  State Stored(engine::Settings& s) const;
  State Shown() const;

  engine::WindowSystem& window_;
  State synced_;
  bool started_ = false;
  State pending_;
  double pendingSince_ = -1.0;
};

}  // namespace app
