// football: the match game. Plays the match scene in a window; without a
// display (or with --headless) simulates a match and prints the result.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/command_line.h"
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
#include "platform/replay/replay_file.h"
#include "platform/register.h"

namespace {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// The asset folder: --assets, else next to the program, else the source tree's.
std::string FindAssets(const std::string& given, const char* argv0) {
  namespace fs = std::filesystem;
  if (!given.empty()) return given;
  std::error_code ec;
  fs::path exe = fs::canonical(fs::path(argv0), ec);
  if (!ec) {
    for (fs::path p : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
      if (fs::is_directory(p / "scenes", ec)) return p.string();
  }
  return FOOTBALL_ASSET_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options o;
  if (int rc = app::ParseCommandLine(argc, argv, o); rc >= 0) return rc;
  engine::log::SetVerbose(o.verbose);
  if (!app::CheckTargets(o)) return 2;

  football::RegisterGameTypes();

  engine::EngineConfig config;
  config.assetRoot = FindAssets(o.assetDir, argv[0]);
  engine::Replay replay;
  const bool replaying = !o.replay.empty();
  if (replaying && !app::ReadReplay(o, config.assetRoot, replay)) return 2;
  // A replay plays with the settings it recorded and stores nothing.
  config.dataDir = replaying ? "" : o.dataDir.empty() ? engine::Settings::DefaultDataDir() : o.dataDir;
  config.seed = o.seed;
  engine::Engine eng(config);
  engine::InstallSceneSystems(eng);
  // The match scene brings the football rules; the engine adds its own.
  if (o.check) engine::AddEngineChecks(eng.EnableChecks());
  if (replaying) app::InstallReplayer(eng, std::move(replay));
  engine::log::Info("football: data folder " + config.assetRoot + "; stored settings " +
                    (eng.settings().filePath().empty() ? "in memory" : "in " + eng.settings().filePath()));

  bool windowed = !o.headless && (HasDisplay() || !o.screenshot.empty());
  if (!o.headless && !windowed) std::fprintf(stderr, "football: no display found; running the match headless\n");

  if (windowed) {
    // The window runner installs the input once its window exists.
    int rc = app::RunWindow(eng, o);
    if (rc >= 0) return rc;
    if (!o.screenshot.empty()) {
      std::fprintf(stderr, "football: cannot open a window for the screenshot\n");
      return 1;
    }
    std::fprintf(stderr, "football: no window available; running the match headless\n");
  }
  if (!app::InstallInput(eng, o, false)) return 2;
  if (o.online()) return app::RunNetHeadless(eng, o);
  return app::RunHeadless(eng, o);
}
