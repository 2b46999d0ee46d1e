#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/match_picture_output.h"
#include "app/match_report.h"
#include "app/replay_setup.h"
#include "app/run_report.h"
#include "app/run_setup.h"
#include "app/run_systems.h"
#include "app/runners.h"
#include "platform/assets/load_context.h"
#include "platform/core/engine.h"
#include "platform/hud/offscreen_frames.h"
#include "platform/replay/run_replayer.h"

namespace app {
namespace {

// Game time adds up frame steps of a float: a run of S seconds ends once
// within this of S, not a frame later.
constexpr double kSecondsSlack = 1e-6;
// Ten minutes of frames in which the game time does not move end the run.
constexpr long kMaxStillFrames = 10 * 60 * 60;

}  // namespace

int RunHeadless(engine::Engine& eng, const Options& o) {
  // A match the run starts in is played by the computer unless the command
  // line says otherwise; one reached through the menus as chosen there.
  // A replay behaves as the run it recorded, which may have had a window.
  const bool computerFirst = o.recorded.set ? o.recorded.computerFirst : true;
  RunSystems systems;
  systems.defaultScene = kMatchScene;
  systems.computerFirst = computerFirst;
  systems.adsShown = o.recorded.set && o.recorded.window;
  if (!o.framesDir.empty()) {
    std::string why;
    systems.frames =
        engine::OffscreenFrames::Create(eng, {o.framesDir, o.frameEvery, o.frameWidth, o.frameHeight}, &why);
    if (!systems.frames) {
      std::fprintf(stderr, "football: cannot draw frames without a display: %s\n", why.c_str());
      return 1;
    }
  }
  engine::OffscreenFrames* frames = systems.frames.get();
  RunSetup* runSetup = nullptr;
  if (int rc = InstallRunSystems(eng, o, std::move(systems), runSetup); rc >= 0) return rc;
  if (!LoadStartScene(eng, o, kMatchScene)) return 1;
  if (!runSetup->ok()) return 2;

  const engine::RunReplayer* replayer = eng.system<engine::RunReplayer>();
  const float frameDt = 1.0f / 60.0f;
  const double seconds = o.seconds;
  MatchWatcher watcher;
  if (std::string why; !o.trace.empty() && !watcher.StartTrace(o.trace, &why)) {
    std::fprintf(stderr, "football: cannot write the trace to %s: %s\n", o.trace.c_str(), why.c_str());
    return 1;
  }
  auto start = std::chrono::steady_clock::now();
  long played = 0;
  long still = 0;
  // A replay plays every recorded frame: its run stopped where the file ends.
  // Otherwise --seconds counts game seconds: the time the game stands still
  // behind a goal's picture or a pause does not count, up to a limit.
  auto more = [&] {
    if (eng.quitRequested()) return false;
    if (replayer) return played < replayer->frames();
    return !watcher.fullTime() && eng.timeState().time < seconds - kSecondsSlack;
  };
  while (more()) {
    const double before = eng.timeState().time;
    eng.Frame(replayer ? replayer->FrameDt(played + 1) : frameDt);
    ++played;
    watcher.AfterFrame(eng);
    still = eng.timeState().time == before ? still + 1 : 0;
    if (!replayer && still >= kMaxStillFrames) {
      std::fprintf(stderr,
                   "football: the game stood still for %ld frames (paused, or waiting for a player); the run "
                   "ends after %.1f game seconds\n",
                   still, eng.timeState().time);
      break;
    }
  }
  RunSummary summary;
  summary.sceneName = o.scene.empty() ? kMatchScene : o.scene;
  summary.frames = played;
  summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int reportRc = WriteRunReport(eng, watcher, o, summary, true);
  int rc = RunExitCode(eng, o);
  rc = rc != 0 ? rc : reportRc;
  if (frames) {
    if (!frames->failure().empty()) {
      std::fprintf(stderr, "football: %s\n", frames->failure().c_str());
      rc = 1;
    } else {
      std::fprintf(stderr, "football: wrote %ld frames to %s\n", frames->written(), o.framesDir.c_str());
    }
  }
  if (std::string why; !watcher.FinishTrace(&why)) {
    std::fprintf(stderr, "football: the trace %s could not be written whole: %s\n", o.trace.c_str(), why.c_str());
    if (rc == 0) rc = 1;
  }
  rc = SaveMatchPictureIfAsked(eng, o, rc);
  return FinishRecordingAndReplay(eng, o, rc);
}

}  // namespace app
