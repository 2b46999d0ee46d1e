/*
 * Hands the engine the systems of a run in a fixed order, then connects those that need each
 * other. Each unique_ptr is moved into the engine, and raw pointers are taken beforehand or looked
 * up by type for the wiring. A null window means a headless run, which skips touch controls, sound
 * and click relays.
 */
#include "app/run_systems.h"

#include "app/replay_banner.h"
#include "app/replay_setup.h"
#include "app/run_setup.h"
#include "app/runners.h"
#include "app/services.h"
#include "app/touch_overlay.h"
#include "app/window_settings.h"
#include "platform/core/engine.h"
#include "platform/hud/offscreen_frames.h"
#include "platform/input/input_system.h"
#include "platform/render/screen.h"
#include "platform/replay/run_recorder.h"
#include "platform/replay/run_replayer.h"
#include "platform/ui/ui_components.h"
#include "platform/window/window_system.h"

namespace app {

int InstallRunSystems(engine::Engine& eng, const Options& o, RunSystems s, RunSetup*& setup) {
  // Taken before the move, which leaves s.window null; win also serves below as the test for a
  // windowed run.
  engine::WindowSystem* win = s.window.get();
  if (s.window) eng.AddSystem(std::move(s.window));
  if (!InstallInput(eng, o, win != nullptr)) return 2;
  const bool touchScreen = win && win->hasTouchScreen();
  if (win) {
    if (auto* input = eng.system<engine::InputSystem>()) {
      win->AddEventListener([input](const SDL_Event& e) { input->HandleSdlEvent(e); });
      // The on-screen controls are laid out for the window as it opened.
      input->WindowSized(engine::Screen::width(), engine::Screen::height());
    }
    // On a touch screen the on-screen sticks and buttons are drawn over the game.
    if (touchScreen)
      if (auto* input = eng.system<engine::InputSystem>()) InstallTouchOverlay(*win, *input);
  }
  InstallAdvertising(eng, win, s.adsShown);
  if (win) InstallSound(eng);
  if (win && s.keepWindowSettings) eng.AddSystem(std::make_unique<WindowSettingsKeeper>(*win));
  auto runSetup = std::make_unique<RunSetup>(o, s.computerFirst, win != nullptr, touchScreen);
  // The caller gets a pointer it does not own, since the engine holds the setup from the next line
  // on.
  setup = runSetup.get();
  eng.AddSystem(std::move(runSetup));
  // Follows the input's installation because the recorder listens to that system.
  if (!StartRecording(eng, o, s.defaultScene, win != nullptr, s.computerFirst)) return 1;
  if (win) {
    if (auto* recorder = eng.system<engine::RunRecorder>()) {
      win->SetClickRelay([recorder](std::vector<engine::Ref<engine::Button>>& clicks) {
        for (const auto& b : clicks)
          if (b && b->isActiveAndEnabled()) recorder->NoteClick(*b);
      });
    }
    if (eng.system<engine::RunReplayer>()) win->SetClickRelay(engine::RunReplayer::DropLiveClicks);
  }
  if (s.frames) eng.AddSystem(std::move(s.frames));
  InstallReplayBanner(eng);
  // Not an exit code: failures above return 2 for the input and 1 for the recording.
  return -1;
}

}  // namespace app
