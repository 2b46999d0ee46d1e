#pragma once
// The engine systems a run adds, in the one order both runners share. The
// order matters: the input samples after the window has polled its events,
// the advertising card takes the frame's keys after the input, the recorder
// notes the frame once every other system has spoken, and frames are drawn
// last.
#include <memory>

#include "app/options.h"
#include "platform/core/engine.h"
#include "platform/hud/offscreen_frames.h"
#include "platform/window/window_system.h"

namespace app {

class RunSetup;

struct RunSystems {
  // A windowed run's window, opened (null headless).
  std::unique_ptr<engine::WindowSystem> window;
  // Headless frames to draw (null without --frames).
  std::unique_ptr<engine::OffscreenFrames> frames;
  // The scene the run starts in when --scene names none.
  const char* defaultScene = kMatchScene;
  // Teams without a command-line choice play themselves in the first match.
  bool computerFirst = false;
  // An advertisement waits to be closed (see InstallAdvertising).
  bool adsShown = false;
  // The window's size and mode follow the stored settings.
  bool keepWindowSettings = false;
};

// Adds the systems: the window, the input, the touch controls' drawing,
// the advertising, sound, the window's settings, the run's setup, the
// recorder and the frames. Returns -1 to go on (with `setup` set), else the
// exit code (the message printed).
int InstallRunSystems(engine::Engine& engine, const Options& options, RunSystems systems, RunSetup*& setup);

}  // namespace app
