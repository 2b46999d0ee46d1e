// The windowed run: the game in a window at real frame time, from the start
// menu (or --scene), or, with --screenshot, a fixed number of frames at
// 1/60 s and a PNG of the last.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/match_picture_output.h"
#include "app/match_report.h"
#include "app/replay_setup.h"
#include "app/run_report.h"
#include "app/run_setup.h"
#include "app/run_systems.h"
#include "app/runners.h"
#include "app/window_online.h"
#include "app/window_settings.h"
#include "platform/assets/load_context.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/hud/live_editor.h"
#include "platform/render/fonts.h"
#include "platform/replay/run_replayer.h"
#include "platform/window/window_system.h"

namespace app {
namespace {

// The longest step a slow frame may take, so that a stall does not throw
// the players across the pitch.
constexpr float kMaxFrameStep = 0.1f;

// The game's icon among its data (the desktop's copies come from the same script).
constexpr const char* kWindowIcon = "icons/football_64.png";

}  // namespace

int RunWindow(engine::Engine& eng, const Options& o) {
  const bool screenshot = !o.screenshot.empty();
  if (engine::fonts::HudFont().empty()) {
    std::fprintf(stderr, "football: fontconfig finds no TrueType font for the HUD (%s); install the package %s\n",
                 engine::fonts::kFamily, engine::fonts::kPackage);
    return 1;
  }
  engine::log::Info("football: the HUD font is " + engine::fonts::HudFont());

  engine::WindowSystem::Options wo;
  wo.vsync = !screenshot;
  wo.allowOffscreen = screenshot;
  wo.icon = kWindowIcon;
  // The window opens as it was left (a screenshot in a window, never full screen).
  wo = StoredWindowOptions(eng.settings(), wo);
  if (screenshot) wo.fullscreen = false;
  wo.fitToScreen = !screenshot;
  std::string why;
  auto window = engine::WindowSystem::Open(eng, wo, &why);
  if (!window) {
    std::fprintf(stderr, "football: no window: %s\n", why.c_str());
    return -1;
  }
  engine::WindowSystem* win = window.get();
  const bool replaying = eng.system<engine::RunReplayer>() != nullptr;
  RunSystems systems;
  systems.window = std::move(window);
  systems.defaultScene = kMenuScene;
  // A screenshot run without a script has nobody at the controls: a match it
  // starts in is played by the computer on both sides.
  systems.computerFirst = o.recorded.set ? o.recorded.computerFirst : screenshot && o.inputScript.empty();
  // A replay behaves as the run it recorded, which may have been headless.
  systems.adsShown = o.recorded.set ? o.recorded.window : true;
  // A replay leaves the stored window settings alone.
  systems.keepWindowSettings = !screenshot && !replaying;
  RunSetup* runSetup = nullptr;
  // With --host or --join a recording is the match's, made when it begins.
  Options runOptions = o;
  if (o.online()) runOptions.record.clear();
  if (int rc = InstallRunSystems(eng, runOptions, std::move(systems), runSetup); rc >= 0) return rc;
  engine::RunReplayer* replayer = eng.system<engine::RunReplayer>();
  // The "Play online" screen's lobby (a replay plays alone).
  std::unique_ptr<WindowOnline> online;
  if (!replayer) online = std::make_unique<WindowOnline>(eng, *win, o);
  // Edits in the inspector are not part of a replay file.
  if (replayer || !o.record.empty())
    win->inspector().SetReadOnly(replayer ? "replaying: the match is looked at, not changed"
                                          : "recording: changes would not be in the replay");

  if (!LoadStartScene(eng, o, o.online() ? WindowOnline::StartScene(o) : kMenuScene)) return 1;
  if (!runSetup->ok()) return 2;

  MatchWatcher watcher;
  if (std::string why; !o.trace.empty() && !watcher.StartTrace(o.trace, &why)) {
    std::fprintf(stderr, "football: cannot write the trace to %s: %s\n", o.trace.c_str(), why.c_str());
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto last = start;
  long frames = 0;
  engine::LiveEditor& inspector = win->inspector();
  while (!eng.quitRequested() && !(replayer && frames >= replayer->frames())) {
    // A match with another machine keeps its own time (it is not paused here).
    if (online) {
      if (screenshot && frames + 1 >= o.frames && !win->screenshotPending() && !win->screenshotWritten())
        win->RequestScreenshot(o.screenshot);
      if (online->Step(watcher, frames)) {
        last = Clock::now();
        if (screenshot && win->screenshotWritten()) break;
        continue;
      }
    }
    // Paused in the inspector: the window lives on, the game waits for a step.
    const bool step = inspector.TakeStep();
    if (inspector.paused() && !step && !screenshot) {
      win->Idle(eng);
      last = Clock::now();
      continue;
    }
    auto now = Clock::now();
    float dt = std::min(std::chrono::duration<float>(now - last).count(), kMaxFrameStep);
    last = now;
    if (step) dt = 1.0f / 60.0f;
    if (screenshot) {
      dt = 1.0f / 60.0f;
      if (frames + 1 >= o.frames) win->RequestScreenshot(o.screenshot);
    }
    // A replay steps as the recorded run did (the display's refresh paces it).
    if (replayer) dt = replayer->FrameDt(frames + 1);
    eng.Frame(dt);
    ++frames;
    watcher.AfterFrame(eng);
    if (screenshot && frames >= o.frames) break;
  }

  // A match with another machine ends here: the other is told, its replay finished.
  online.reset();
  int rc = RunExitCode(eng, o);
  if (screenshot) {
    if (!win->screenshotWritten()) {
      std::fprintf(stderr, "football: the screenshot %s was not written\n", o.screenshot.c_str());
      rc = 1;
    } else {
      std::fprintf(stderr, "football: wrote %s after %ld frames (%s)\n", o.screenshot.c_str(), frames,
                   win->rendererName().c_str());
    }
  }
  if (!o.report.empty()) {
    RunSummary summary;
    summary.sceneName = o.scene.empty() ? kMenuScene : o.scene;
    summary.frames = frames;
    summary.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const engine::WindowSystem::DrawTotals& d = win->drawTotals();
    summary.render = RenderFigures{win->renderMsAverage(),
                                   win->frameMsAverage(),
                                   d.drawCallsMax,
                                   d.drawCallsAverage(),
                                   d.shadowDrawCallsMax,
                                   d.itemsMax,
                                   d.frames};
    int reportRc = WriteRunReport(eng, watcher, o, summary, false);
    if (rc == 0) rc = reportRc;
  }
  if (std::string why; !watcher.FinishTrace(&why)) {
    std::fprintf(stderr, "football: the trace %s could not be written whole: %s\n", o.trace.c_str(), why.c_str());
    if (rc == 0) rc = 1;
  }
  rc = SaveMatchPictureIfAsked(eng, o, rc);
  return FinishRecordingAndReplay(eng, o, rc);
}

}  // namespace app
