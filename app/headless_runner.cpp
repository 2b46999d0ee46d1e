#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/match_report.h"
#include "app/runners.h"
#include "platform/assets/load_context.h"
#include "platform/core/engine.h"

namespace app {

int RunHeadless(engine::Engine& eng, const Options& o) {
  const std::string sceneName = o.scene.empty() ? kMatchScene : o.scene;
  try {
    eng.LoadScene(sceneName);
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "football: cannot load scene \"%s\":\n%s\n", sceneName.c_str(), e.what());
    return 1;
  }
  if (!ApplyTeamOverrides(eng, o, true)) return 2;

  const float frameDt = 1.0f / 60.0f;
  const long totalFrames = static_cast<long>(o.seconds / frameDt + 0.5f);
  MatchWatcher watcher;
  auto start = std::chrono::steady_clock::now();
  long frames = 0;
  while (frames < totalFrames && !eng.quitRequested()) {
    eng.Frame(frameDt);
    ++frames;
    watcher.AfterFrame(eng);
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  nlohmann::json report = watcher.Report(eng);
  report["scene"] = eng.scene() ? eng.scene()->name() : sceneName;
  report["frames"] = frames;
  report["game_seconds"] = eng.timeState().time;
  report["wall_seconds"] = wall;
  report["seed"] = o.seed;
  std::string text = report.dump(2) + "\n";
  if (o.report == "-") {
    std::cout << text;
  } else if (!o.report.empty()) {
    std::ofstream out(o.report);
    out << text;
    if (!out) {
      std::fprintf(stderr, "football: cannot write the report to %s\n", o.report.c_str());
      return 1;
    }
  } else {
    std::cout << "score " << report["score"][0] << " - " << report["score"][1] << " after "
              << report["game_seconds"].get<double>() << " game seconds\n";
  }
  return 0;
}

}  // namespace app
