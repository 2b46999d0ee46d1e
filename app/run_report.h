#pragma once
// The JSON report of a run (headless or in a window), written where --report
// says: score and events from the match watcher, frames, game and wall
// seconds, and (when a window drew the frames) the render time and draw calls.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/match_report.h"
#include "app/options.h"

namespace engine {
class Engine;
}

namespace app {

// What drawing the frames took, in a window.
struct RenderFigures {
  double msAverage = 0.0;       // drawing, up to the buffer swap
  double frameMsAverage = 0.0;  // the whole frame, the swap included
  int drawCallsMax = 0;
  double drawCallsAverage = 0.0;
  int shadowDrawCallsMax = 0;
  int itemsMax = 0;
  long frames = 0;
};

struct RunSummary {
  std::string sceneName;
  long frames = 0;
  double wallSeconds = 0.0;
  std::optional<RenderFigures> render;
  // A match with another machine: the link's figures (null otherwise).
  nlohmann::json network;
};

// Why the report could not be written to `target` ("" when it can, or when
// there is no report or it goes to standard output). Checked before the run,
// so that a mistyped folder is refused before the match is played.
std::string ReportTargetProblem(const std::string& target);

// The exit code of a run that is over: 3 for a broken invariant (said on
// standard error with the seed, the frame and the object), 1 for another
// failure of the engine, else 0.
inline constexpr int kExitBrokenInvariant = 3;
int RunExitCode(const engine::Engine& engine, const Options& options);

// Writes the report to --report (a file, or "-" for standard output); without
// --report prints the score line when `printScore`. Returns the exit code: a
// report that could not be written whole (a full disk) is a failure.
int WriteRunReport(engine::Engine& engine, const MatchWatcher& watcher, const Options& options,
                   const RunSummary& summary, bool printScore);

}  // namespace app
