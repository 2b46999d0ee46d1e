#include "bench/bench_match.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ball/ball_controller.h"
#include "game/register_game.h"
#include "match/game_manager.h"
#include "platform/core/time.h"
#include "platform/register.h"
#include "player/player_controller.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kScene = "MathController";

// A copy of the match scene with `perSide - 11` more players a side, each a
// copy of an authored one (team, role line, marking slot, profile) standing
// 1.5 m beside it, in a copy of the data folder (files must lie inside it).
fs::path WriteLargerMatch(int perSide) {
  const fs::path assets = FOOTBALL_ASSET_DIR;
  Json scene = Json::parse(std::ifstream(assets / "scenes" / (std::string(kScene) + ".json")));
  Json& objects = scene["objects"];
  Json extra = Json::array();
  for (int copy = 1; copy * 11 < perSide; ++copy)
    for (const Json& o : objects) {
      if (!o.contains("template") || o["template"] != "templates/Player.json") continue;
      Json p = o;
      p["name"] = o["name"].get<std::string>() + "_" + std::to_string(copy);
      p["position"][2] = p["position"][2].get<float>() + 1.5f * static_cast<float>(copy);
      if (p.contains("set") && p["set"].contains("FigureRenderer")) p["set"].erase("FigureRenderer");
      extra.push_back(std::move(p));
    }
  for (Json& p : extra) objects.push_back(std::move(p));

  const fs::path root = fs::temp_directory_path() / ("football_bench_" + std::to_string(::getpid()) + "_" +
                                                     std::to_string(perSide));
  fs::remove_all(root);
  fs::copy(assets, root, fs::copy_options::recursive);
  std::ofstream(root / "scenes" / (std::string(kScene) + ".json")) << scene.dump();
  return root;
}

}  // namespace

BenchMatch::BenchMatch(int perSide) {
  football::RegisterGameTypes();
  std::string root = FOOTBALL_ASSET_DIR;
  if (perSide > 11) {
    tempAssets_ = WriteLargerMatch(perSide);
    root = tempAssets_.string();
  }
  engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{root, "", 1});
  engine::InstallSceneSystems(*engine_);
  scene_ = &engine_->LoadScene(kScene);
  football::GameManager::instance->teamRecord1().inputType = football::ControllerInputType::ControllerCPU;
  football::GameManager::instance->teamRecord2().inputType = football::ControllerInputType::ControllerCPU;
  players_ = static_cast<int>(scene_->FindObjectsOfType<football::PlayerController>().size());
  for (int i = 0; i < kWarmUpFrames; ++i) Frame();
}

BenchMatch::~BenchMatch() {
  engine_.reset();
  if (!tempAssets_.empty()) fs::remove_all(tempAssets_);
}

void BenchMatch::Frame() {
  engine_->Frame(kFrame);
  // A goal freezes the game behind its picture: play on at once, as a player
  // pressing continue would, so that only frames of play are measured.
  if (engine::Time::timeScale() == 0.0f) {
    engine::Time::setTimeScale(1.0f);
    if (football::BallController* ball = football::BallController::instance.get())
      if (ball->Pasueimage2) ball->Pasueimage2->SetActive(false);
  }
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace bench
