// football: the match game. Plays the match scene in a window; without a
// display (or with --headless) simulates a match and prints the result.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/command_line.h"
#include "app/game_folders.h"
#include "app/game_identity.h"
#include "app/net_runner.h"
#include "app/options.h"
#include "app/replay_setup.h"
#include "app/runners.h"
#include "game/register_game.h"
#include "platform/assets/load_context.h"
#include "platform/checks/engine_checks.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/register.h"
#include "platform/replay/replay_file.h"
#include "ui/language_choice.h"

namespace {

// A variable that is set but empty counts as no display; either one with text in it is enough.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
  app::Options o;
  // A result of zero or more is the exit code of a run that ends here; a negative one means go on
  // with the options in `o`.
  if (int rc = app::ParseCommandLine(argc, argv, o); rc >= 0) return rc;
  engine::log::SetVerbose(o.verbose);
  if (!app::CheckTargets(o)) return 2;

  football::RegisterGameTypes();

  engine::EngineConfig config;
  app::NameTheGame(config);
  config.assetRoot = o.assetDir;
  // A folder given with --assets skips the search. Otherwise an empty data.path means nothing was
  // found, and data.tried supplies the places for the message, one on each line.
  if (config.assetRoot.empty()) {
    app::DataFolder data = app::FindDataFolder(app::ProgramFile(argv[0]));
    if (data.path.empty()) {
      std::string tried;
      for (const auto& t : data.tried) tried += "\n  " + t;
      std::fprintf(stderr,
                   "football: cannot find the game's data (a folder holding scenes/); looked in:%s\n"
                   "Give its place with --assets DIR.\n",
                   tried.empty() ? " (the program's own place is unknown)" : tried.c_str());
      return 2;
    }
    config.assetRoot = data.path;
  }
  engine::Replay replay;
  const bool replaying = !o.replay.empty();
  // Comes after the data folder is settled, because the reading needs assetRoot, and before the
  // engine is made, so a replay that cannot be read ends the run with code 2 before any engine
  // exists.
  if (replaying && !app::ReadReplay(o, config.assetRoot, replay)) return 2;
  // A replay plays with the settings it recorded and stores nothing.
  if (!replaying) {
    config.dataDir = o.dataDir.empty() ? app::SettingsFolder() : o.dataDir;
    if (config.dataDir.empty())
      std::fprintf(stderr,
                   "football: there is no folder to store settings in (XDG_CONFIG_HOME and HOME are not set "
                   "to absolute paths); settings changed in this run last until it ends\n");
  }
  config.seed = o.seed;
  engine::Engine eng(config);
  engine::InstallSceneSystems(eng);
  // The match scene brings the football rules; the engine adds its own.
  if (o.check) engine::AddEngineChecks(eng.EnableChecks());
  // The replay is moved away here, so `replay` must not be read afterwards; `replaying` still
  // holds.
  if (replaying) app::InstallReplayer(eng, std::move(replay));
  // Broken text tables stop the game before anything shows half its words.
  if (const std::string& problem = eng.assets().stringsProblem(); !problem.empty()) {
    std::fprintf(stderr, "football: the game's texts cannot be read:\n%s\n", problem.c_str());
    return 1;
  }
  std::string languageNote;
  football::ApplyLanguage(eng, o.language, &languageNote);
  if (!languageNote.empty()) std::fprintf(stderr, "football: %s\n", languageNote.c_str());
  engine::log::Info("football: data folder " + config.assetRoot + "; stored settings " +
                    (eng.settings().filePath().empty() ? "in memory" : "in " + eng.settings().filePath()));

  // --headless wins over everything else. A screenshot asks for a window even when neither display
  // variable is set: RunWindow is then tried, and its failure ends in exit code 1 below instead of
  // a headless match.
  bool windowed = !o.headless && (HasDisplay() || !o.screenshot.empty());
  if (!o.headless && !windowed) std::fprintf(stderr, "football: no display found; running the match headless\n");

  if (windowed) {
    // A negative result means there was no window; without a screenshot to take, the same engine
    // then goes on to the headless run.
    int rc = app::RunWindow(eng, o);
    if (rc >= 0) return rc;
    if (!o.screenshot.empty()) {
      std::fprintf(stderr, "football: cannot open a window for the screenshot\n");
      return 1;
    }
    std::fprintf(stderr, "football: no window available; running the match headless\n");
  }
  if (o.online()) return app::RunNetHeadless(eng, o);
  return app::RunHeadless(eng, o);
}
