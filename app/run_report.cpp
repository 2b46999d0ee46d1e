#include "app/run_report.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace app {

int WriteRunReport(engine::Engine& eng, const MatchWatcher& watcher, const Options& o, const RunSummary& s,
                   bool printScore) {
  nlohmann::json report = watcher.Report(eng);
  report["scene"] = eng.scene() ? eng.scene()->name() : s.sceneName;
  report["frames"] = s.frames;
  report["game_seconds"] = eng.timeState().time;
  report["wall_seconds"] = s.wallSeconds;
  report["seed"] = o.seed;
  if (s.render) {
    const RenderFigures& r = *s.render;
    report["render_ms_avg"] = r.msAverage;
    report["render"] = {{"ms_avg", r.msAverage},
                        {"draw_calls_max", r.drawCallsMax},
                        {"draw_calls_avg", r.drawCallsAverage},
                        {"shadow_draw_calls_max", r.shadowDrawCallsMax},
                        {"items_max", r.itemsMax},
                        {"frames", r.frames}};
  }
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
  } else if (printScore) {
    std::cout << "score " << report["score"][0] << " - " << report["score"][1] << " after "
              << report["game_seconds"].get<double>() << " game seconds\n";
  }
  return 0;
}

}  // namespace app
