#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/match_report.h"
#include "app/run_report.h"
#include "app/run_setup.h"
#include "app/runners.h"
#include "app/services.h"
#include "platform/assets/load_context.h"
#include "platform/core/engine.h"

namespace app {

int RunHeadless(engine::Engine& eng, const Options& o) {
  // A match the run starts in is played by the computer unless the command
  // line says otherwise; one reached through the menus as chosen there.
  auto setup = std::make_unique<RunSetup>(o, true, false, false);
  RunSetup* runSetup = setup.get();
  eng.AddSystem(std::move(setup));
  InstallAdvertising(eng, nullptr);
  if (!LoadStartScene(eng, o, kMatchScene)) return 1;
  if (!runSetup->ok()) return 2;

  const float frameDt = 1.0f / 60.0f;
  const long totalFrames = std::lround(static_cast<double>(o.seconds) * 60.0);
  MatchWatcher watcher;
  auto start = std::chrono::steady_clock::now();
  long frames = 0;
  while (frames < totalFrames && !eng.quitRequested() && !watcher.fullTime()) {
    eng.Frame(frameDt);
    ++frames;
    watcher.AfterFrame(eng);
  }
  RunSummary summary;
  summary.sceneName = o.scene.empty() ? kMatchScene : o.scene;
  summary.frames = frames;
  summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int reportRc = WriteRunReport(eng, watcher, o, summary, true);
  int rc = RunExitCode(eng, o);
  return rc != 0 ? rc : reportRc;
}

}  // namespace app
