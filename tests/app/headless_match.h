#pragma once
// A headless match as the program plays one (`football --headless --seed N
// --report FILE`), made in-process and stepped a frame at a time, so that a
// test can play several side by side (in turn, or each on its own thread)
// and hold each one's report against the same match played alone.
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_identity.h"
#include "app/match_report.h"
#include "app/options.h"
#include "app/run_report.h"
#include "app/run_setup.h"
#include "app/run_systems.h"
#include "app/runners.h"
#include "game/register_game.h"
#include "platform/core/engine.h"
#include "platform/register.h"

namespace football::test {

class HeadlessMatch {
 public:
  HeadlessMatch(std::uint64_t seed, float seconds) {
    options_.headless = true;
    options_.seed = seed;
    options_.seconds = seconds;
    RegisterGameTypes();
    // Stored settings in memory: as a fresh data folder.
    engine::EngineConfig config{FOOTBALL_ASSET_DIR, "", seed};
    app::NameTheGame(config);
    engine_ = std::make_unique<engine::Engine>(config);
    engine::InstallSceneSystems(*engine_);
    app::RunSystems systems;  // as the headless run has them
    systems.defaultScene = app::kMatchScene;
    systems.computerFirst = true;
    ok_ = app::InstallRunSystems(*engine_, options_, std::move(systems), setup_) < 0 &&
          app::LoadStartScene(*engine_, options_, app::kMatchScene) && setup_->ok();
    engine::Engine::Scope scope(*engine_);  // the watcher starts from this match's score
    watcher_.emplace();
    totalFrames_ = std::lround(static_cast<double>(seconds) * 60.0);
  }

  bool ok() const { return ok_; }
  bool over() const { return !ok_ || played_ >= totalFrames_ || engine_->quitRequested() || watcher_->fullTime(); }
  // One frame, as the headless run plays it; false once the match is over.
  bool Step() {
    if (over()) return false;
    engine_->Frame(1.0f / 60.0f);
    ++played_;
    watcher_->AfterFrame(*engine_);
    return true;
  }
  void Play() {
    while (Step()) {
    }
  }

  // The report the program would write, without the wall time.
  nlohmann::json Report() {
    const auto file = std::filesystem::temp_directory_path() /
                      ("football_match_" + std::to_string(::getpid()) + "_" + std::to_string(Serial()) + ".json");
    options_.report = file.string();
    app::RunSummary summary;
    summary.sceneName = app::kMatchScene;
    summary.frames = played_;
    nlohmann::json report;
    if (app::WriteRunReport(*engine_, *watcher_, options_, summary, false) == 0) {
      std::ifstream in(file);
      report = nlohmann::json::parse(in, nullptr, false);
      report.erase("wall_seconds");
    }
    std::filesystem::remove(file);
    return report;
  }

  engine::Engine& engine() { return *engine_; }

 private:
  static int Serial() {
    static std::atomic<int> next{0};
    return ++next;
  }

  app::Options options_;
  std::unique_ptr<engine::Engine> engine_;
  app::RunSetup* setup_ = nullptr;
  std::optional<app::MatchWatcher> watcher_;
  long played_ = 0;
  long totalFrames_ = 0;
  bool ok_ = false;
};

}  // namespace football::test
