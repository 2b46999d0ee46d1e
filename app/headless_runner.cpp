#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/match_report.h"
#include "app/run_report.h"
#include "app/runners.h"
#include "platform/assets/load_context.h"
#include "platform/core/engine.h"

namespace app {

int RunHeadless(engine::Engine& eng, const Options& o) {
  if (!LoadStartScene(eng, o)) return 1;
  if (!ApplyTeamOverrides(eng, o, true)) return 2;
  DescribeInput(eng, o, false, false);

  const float frameDt = 1.0f / 60.0f;
  const long totalFrames = std::lround(static_cast<double>(o.seconds) * 60.0);
  MatchWatcher watcher;
  auto start = std::chrono::steady_clock::now();
  long frames = 0;
  while (frames < totalFrames && !eng.quitRequested()) {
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
