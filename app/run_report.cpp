/*
 * Gathers a finished run's figures into one JSON object and sends it to a file or standard output.
 * ReportTargetProblem is meant for before the run, while RunExitCode and WriteRunReport read the
 * engine's state once it is over. The two exit codes are separate, so the caller has to combine
 * them.
 */
#include "app/run_report.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/ads/local_advertising.h"
#include "platform/core/engine.h"
#include "platform/physics/body_hash.h"
#include "platform/replay/run_recorder.h"

namespace app {
namespace {

// Writes `text` whole to `target` ("-": standard output); "" or the problem.
std::string WriteText(const std::string& target, const std::string& text) {
  const bool toStdout = target == "-";
  std::FILE* f = toStdout ? stdout : std::fopen(target.c_str(), "wb");
  if (!f) return std::strerror(errno);
  // Cleared so that an old error is not blamed for this write; if a step fails without setting
  // errno, EIO is reported.
  errno = 0;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The call stands before "&& ok" so that it runs even after a short write; with the operands
  // swapped, a failed write would skip the flush and, below, leave the file open. Buffered data
  // may fail to reach the disk only at this point.
  ok = std::fflush(f) == 0 && ok;
  if (!toStdout) ok = std::fclose(f) == 0 && ok;
  return ok ? std::string() : std::strerror(errno ? errno : EIO);
}

}  // namespace

std::string ReportTargetProblem(const std::string& target) {
  namespace fs = std::filesystem;
  if (target.empty() || target == "-") return {};
  std::error_code ec;
  fs::path p(target);
  if (fs::is_directory(p, ec)) return "it is a folder";
  // A bare name such as "run.json" has no parent path and is looked for in the current folder.
  fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
  // An existing file must itself be writable; for a new one the folder must be, since the file is
  // created there.
  if (fs::exists(p, ec) ? ::access(target.c_str(), W_OK) != 0 : ::access(folder.c_str(), W_OK) != 0)
    return std::strerror(errno);
  return {};
}

int RunExitCode(const engine::Engine& eng, const Options& o) {
  // Tested first, so a broken invariant gives 3 even when the engine also holds a failure text.
  if (const auto& b = eng.invariantBreak()) {
    std::fprintf(stderr, "football: broken invariant at frame %ld (%.3f game seconds) of seed %llu: %s: %s: %s\n",
                 b->frame, b->gameSeconds, static_cast<unsigned long long>(o.seed), b->kind.c_str(), b->object.c_str(),
                 b->detail.c_str());
    return kExitBrokenInvariant;
  }
  return eng.failure().empty() ? 0 : 1;
}

int WriteRunReport(engine::Engine& eng, const MatchWatcher& watcher, const Options& o, const RunSummary& s,
                   bool printScore) {
  engine::Engine::Scope scope(eng);
  nlohmann::json report = watcher.Report(eng);
  // A run may end without a current scene; the name from the summary then stands in.
  report["scene"] = eng.scene() ? eng.scene()->name() : s.sceneName;
  report["frames"] = s.frames;
  report["game_seconds"] = eng.timeState().time;
  report["wall_seconds"] = s.wallSeconds;
  report["seed"] = o.seed;
  // Where every body stands at the end: two runs that agree here moved alike.
  report["position_hash"] = engine::HashText(eng.scene() ? engine::BodyPoseHash(*eng.scene()) : 0);
  if (s.render) {
    const RenderFigures& r = *s.render;
    report["render_ms_avg"] = r.msAverage;
    report["render"] = {{"ms_avg", r.msAverage},
                        {"frame_ms_avg", r.frameMsAverage},
                        {"draw_calls_max", r.drawCallsMax},
                        {"draw_calls_avg", r.drawCallsAverage},
                        {"shadow_draw_calls_max", r.shadowDrawCallsMax},
                        {"items_max", r.itemsMax},
                        {"frames", r.frames}};
  }
  // The key is left out for a run without a network match, rather than written as null.
  if (!s.network.is_null()) report["network"] = s.network;
  if (const auto& b = eng.invariantBreak())
    report["invariant"] = {{"kind", b->kind},
                           {"object", b->object},
                           {"detail", b->detail},
                           {"frame", b->frame},
                           {"game_seconds", b->gameSeconds}};
  // What our advertising service showed, by placement.
  if (const auto* ads = eng.system<engine::LocalAdvertising>()) {
    // Starts as an empty object so that a run that showed nothing reports {} and not null.
    nlohmann::json shown = nlohmann::json::object();
    for (const auto& [placement, count] : ads->shown()) shown[placement] = count;
    report["advertisements"] = shown;
  }
  std::string text = report.dump(2) + "\n";
  if (!o.report.empty()) {
    std::string problem = WriteText(o.report, text);
    if (!problem.empty()) {
      std::fprintf(stderr, "football: cannot write the report to %s: %s\n",
                   o.report == "-" ? "standard output" : o.report.c_str(), problem.c_str());
      // The failure is returned to the caller, so a run that played well can still end with code
      // 1.
      return 1;
    }
  } else if (printScore) {
    std::cout << "score " << report["score"][0] << " - " << report["score"][1] << " after "
              << report["game_seconds"].get<double>() << " game seconds\n";
  }
  return 0;
}

}  // namespace app
