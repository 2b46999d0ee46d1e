/*
 * Turns a run into a replay file and a replay file back into a run. For playback, ReadReplay
 * checks the header and every driver change and fills the options, then InstallReplayer applies
 * the stored settings and adds the system that plays the input. For recording, StartRecording
 * writes the same "run" keys that ReadReplay later checks, so the two must change together.
 * FinishRecordingAndReplay closes either kind of run and settles its exit code.
 */
#include "app/replay_setup.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/game_identity.h"
#include "app/runners.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/replay/replay_file.h"
#include "platform/replay/run_recorder.h"
#include "platform/replay/run_replayer.h"

namespace app {
namespace {

// A driver choice as the command line writes it ("" when there was none).
bool Driver(const nlohmann::json& run, const char* key, std::string& out) {
  // A missing key is valid and leaves out as the caller had it.
  if (!run.contains(key)) return true;
  const auto& v = run[key];
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  // out has been written even when the value is refused, so a caller must not use it after false.
  return out.empty() || out == "cpu" || out == "p1" || out == "p2";
}

// The recorded run's level, "" (the stored one), or a level's name.
bool Level(const nlohmann::json& run, std::string& out) {
  if (!run.contains("level")) return true;
  const nlohmann::json& v = run["level"];
  if (!v.is_string()) return false;
  const std::string s = v.get<std::string>();
  // Unlike Driver, this checks before it writes, so a refused level leaves out unchanged.
  if (s != "" && s != "easy" && s != "normal" && s != "hard") return false;
  out = s;
  return true;
}

}  // namespace

bool ReadReplay(Options& o, const std::string& assetRoot, engine::Replay& replay) {
  std::string error;
  if (!engine::LoadReplay(o.replay, GameReplays(), replay, error)) {
    std::fprintf(stderr, "football: cannot play the replay: %s\n", error.c_str());
    return false;
  }
  const engine::ReplayHeader& h = replay.header;
  std::error_code ec;
  const auto sceneFile = std::filesystem::path(assetRoot) / "scenes" / (h.scene + ".json");
  // With the error code given, a path that cannot be examined counts as a missing scene instead of
  // throwing.
  if (!std::filesystem::is_regular_file(sceneFile, ec)) {
    std::fprintf(stderr,
                 "football: cannot play the replay %s: it was recorded in the scene \"%s\", which this game does "
                 "not have (no %s)\n",
                 o.replay.c_str(), h.scene.c_str(), sceneFile.string().c_str());
    return false;
  }
  const nlohmann::json& run = h.run;
  auto flag = [&run](const char* key, bool& out) {
    if (!run.contains(key)) return true;
    if (!run[key].is_boolean()) return false;
    out = run[key].get<bool>();
    return true;
  };
  Options::Recorded rec;
  rec.set = true;
  // The checks stop at the first bad value, by which time earlier ones may already be in o; after
  // false the options are not fit for a run.
  if (!flag("window", rec.window) || !flag("computer_first", rec.computerFirst) || !Driver(run, "team_a", o.teamA) ||
      !Driver(run, "team_b", o.teamB) || !Level(run, o.level)) {
    std::fprintf(stderr,
                 "football: cannot play the replay %s: its header's \"run\" is not this game's (window and "
                 "computer_first are true or false, team_a and team_b \"\", \"cpu\", \"p1\" or \"p2\", level "
                 "\"\", \"easy\", \"normal\" or \"hard\")\n",
                 o.replay.c_str());
    return false;
  }
  // The drivers changed on the way (the computer took a side whose player left).
  for (const engine::ReplayRunChange& c : replay.runChanges) {
    // These strings are thrown away: the changes are tested before the run starts, so that the
    // handler in InstallReplayer can ignore what Driver returns.
    std::string a, b;
    bool ok = c.run.is_object() && !c.run.empty() && Driver(c.run, "team_a", a) && Driver(c.run, "team_b", b);
    // Any other key is refused: {"team_a": "cpu"} passes, while {} and {"team_a": "cpu", "level":
    // "easy"} do not.
    for (auto it = c.run.begin(); ok && it != c.run.end(); ++it) ok = it.key() == "team_a" || it.key() == "team_b";
    if (!ok) {
      std::fprintf(stderr,
                   "football: cannot play the replay %s: its change of frame %ld is not this game's (team_a or "
                   "team_b, each \"cpu\", \"p1\" or \"p2\")\n",
                   o.replay.c_str(), c.frame);
      return false;
    }
  }
  o.recorded = rec;
  o.scene = h.scene;
  o.seed = h.seed;
  return true;
}

void InstallReplayer(engine::Engine& eng, engine::Replay replay) {
  // The settings are read out before the replay is moved into the replayer on the next line.
  for (const auto& [key, value] : replay.header.settings) eng.settings().SetInt(key, value);
  auto replayer = std::make_unique<engine::RunReplayer>(std::move(replay));
  replayer->SetRunChangeHandler([&eng](const nlohmann::json& run) {
    // Starts with both teams empty, so a side the change does not name carries no override.
    Options drivers;
    Driver(run, "team_a", drivers.teamA);
    Driver(run, "team_b", drivers.teamB);
    ApplyTeamOverrides(eng, drivers, false);
  });
  eng.AddSystem(std::move(replayer));
}

engine::ReplayHeader ProgramReplayHeader(const engine::Engine& eng) {
  engine::ReplayHeader h;
  h.mark = eng.config().replayMark;
  h.game = eng.config().version;
  return h;
}

bool StartRecording(engine::Engine& eng, const Options& o, const char* defaultScene, bool windowed,
                    bool computerFirst) {
  // Not recording is a success, so callers need no test of their own.
  if (o.record.empty()) return true;
  engine::ReplayHeader h = ProgramReplayHeader(eng);
  // The scene name is resolved now, because playback looks for a scene file of exactly this name.
  h.scene = o.scene.empty() ? defaultScene : o.scene;
  h.seed = o.seed;
  h.settings = eng.settings().values();
  h.run = {{"window", windowed},
           {"computer_first", computerFirst},
           {"team_a", o.teamA},
           {"team_b", o.teamB},
           {"level", o.level}};
  std::string why;
  auto recorder = engine::RunRecorder::Open(o.record, h, &why);
  if (!recorder) {
    std::fprintf(stderr, "football: cannot record to %s: %s\n", o.record.c_str(), why.c_str());
    return false;
  }
  // The recorder is attached to the input while this function still holds it; the move below
  // empties the pointer.
  if (auto* input = eng.system<engine::InputSystem>()) recorder->Listen(*input);
  eng.AddSystem(std::move(recorder));
  return true;
}

int FinishRecordingAndReplay(engine::Engine& eng, const Options& o, int rc) {
  const long frames = eng.timeState().frameCount;
  if (auto* recorder = eng.system<engine::RunRecorder>()) {
    std::string why;
    if (!recorder->Finish(eng, &why)) {
      std::fprintf(stderr, "football: %s\n", why.c_str());
      // A recording that cannot be finished gives 1 whatever rc was, and the replay is then not
      // judged.
      return 1;
    }
    std::fprintf(stderr, "football: recorded %ld frames to %s\n", frames, o.record.c_str());
  }
  if (const auto* replayer = eng.system<engine::RunReplayer>()) {
    // Divergence is looked at before length, so a replay that both strayed and stopped early is
    // reported as strayed.
    if (!replayer->divergence().empty()) {
      std::fprintf(stderr, "football: the replay %s did not play as recorded: %s\n", o.replay.c_str(),
                   replayer->divergence().c_str());
      // An earlier failure code is kept: rc 3 stays 3, while rc 0 becomes 1.
      return rc == 0 ? 1 : rc;
    }
    if (frames < replayer->frames()) {
      std::fprintf(stderr, "football: the replay %s stopped after %ld of its %ld frames\n", o.replay.c_str(), frames,
                   replayer->frames());
      return rc == 0 ? 1 : rc;
    }
    std::fprintf(stderr, "football: replayed %s: %ld frames, as recorded\n", o.replay.c_str(), frames);
  }
  return rc;
}

}  // namespace app
