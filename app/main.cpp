// football: the match game. Starts in a window at the menu; without a
// display (or with --headless) simulates a match and prints the result.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/options.h"
#include "app/runners.h"
#include "game/register_game.h"
#include "platform/assets/load_context.h"
#include "platform/core/engine.h"
#include "platform/core/settings.h"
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
  CLI::App cli{"football: a football match game"};
  cli.add_flag("--headless", o.headless, "simulate the match scene, computer against computer, print the result");
  cli.add_option("--scene", o.scene, "scene to start in (default: the menu, or the match scene when headless)");
  cli.add_option("--seconds", o.seconds, "game seconds to simulate headless")->check(CLI::NonNegativeNumber);
  cli.add_option("--seed", o.seed, "random seed");
  cli.add_option("--team-a", o.teamA, "who drives team A")->check(CLI::IsMember({"cpu", "p1", "p2"}));
  cli.add_option("--team-b", o.teamB, "who drives team B")->check(CLI::IsMember({"cpu", "p1", "p2"}));
  cli.add_option("--input-script", o.inputScript, "drive the named inputs from a file instead of devices")
      ->check(CLI::ExistingFile);
  cli.add_option("--report", o.report, "write a JSON report (score, frames, game and wall seconds, events); - for stdout");
  cli.add_option("--screenshot", o.screenshot, "render --frames frames in a window, save a PNG, exit");
  cli.add_option("--frames", o.frames, "frames to render for --screenshot")->check(CLI::PositiveNumber);
  cli.add_option("--data-dir", o.dataDir, "where stored settings live");
  cli.add_option("--assets", o.assetDir, "the game's data folder");
  CLI11_PARSE(cli, argc, argv);

  football::RegisterGameTypes();

  engine::EngineConfig config;
  config.assetRoot = FindAssets(o.assetDir, argv[0]);
  config.dataDir = o.dataDir.empty() ? engine::Settings::DefaultDataDir() : o.dataDir;
  config.seed = o.seed;
  engine::Engine eng(config);
  engine::InstallSceneSystems(eng);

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
  return app::RunHeadless(eng, o);
}
