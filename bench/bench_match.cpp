#include "bench/bench_match.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "ball/ball_controller.h"
#include "game/register_game.h"
#include "match/game_manager.h"
#include "match/match_types.h"
#include "platform/core/time.h"
#include "platform/register.h"
#include "player/player_controller.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kScene = "MathController";
// Players a side in the authored scene, one for each of a team's slots.
constexpr int kAuthoredPerSide = 11;

// Extra players and their field markers stand this far across the pitch
// from the authored ones, towards its long axis.
constexpr float kOwnSpotShift = 4.0f;

// The slot of the `copy`-th extra player made from one of `slot`.
std::string CopySlot(const Json& slot, int copy) {
  auto authored = engine::EnumFromName<football::CampPlaceMarcation>(slot.get<std::string>());
  const int value = authored ? static_cast<int>(*authored) + kAuthoredPerSide * copy : -1;
  std::string_view name = engine::EnumName(static_cast<football::CampPlaceMarcation>(value));
  if (name.empty()) throw std::invalid_argument("no marking slot for the copies of " + slot.dump());
  return std::string(name);
}

void ShiftAcross(Json& position, int copy) {
  const float z = position[2].get<float>();
  position[2] = z + (z <= 0.0f ? kOwnSpotShift : -kOwnSpotShift) * static_cast<float>(copy);
}

// Copies of the field markers found under `o`, for the copies' own slots.
void CopyMarkers(Json& o, int copies) {
  if (!o.contains("children")) return;
  Json more = Json::array();
  for (Json& child : o["children"]) {
    CopyMarkers(child, copies);
    if (!child.contains("components")) continue;
    for (const Json& c : child["components"]) {
      if (c.value("type", "") != "CampPosition") continue;
      for (int copy = 1; copy <= copies; ++copy) {
        Json marker = child;
        marker["name"] = child["name"].get<std::string>() + "_" + std::to_string(copy);
        ShiftAcross(marker["position"], copy);
        for (Json& mc : marker["components"])
          if (mc.value("type", "") == "CampPosition") mc["marcation"] = CopySlot(c["marcation"], copy);
        more.push_back(std::move(marker));
      }
    }
  }
  for (Json& m : more) o["children"].push_back(std::move(m));
}

// A copy of the match scene with `perSide - 11` more players a side, each a
// copy of an authored one (team, role line, profile), in a copy of the data
// folder (files must lie inside it). With own spots, a copy has a marking
// slot and field markers of his own, 4 m across from his original's; with
// shared spots, he stands 1.5 m beside his original and has the same slot,
// so the two push for one spot all match long.
fs::path WriteLargerMatch(int perSide, Spots spots) {
  const fs::path assets = FOOTBALL_ASSET_DIR;
  Json scene = Json::parse(std::ifstream(assets / "scenes" / (std::string(kScene) + ".json")));
  Json& objects = scene["objects"];
  const int copies = (perSide - 1) / kAuthoredPerSide;
  Json extra = Json::array();
  for (int copy = 1; copy <= copies; ++copy)
    for (const Json& o : objects) {
      if (!o.contains("template") || o["template"] != "templates/Player.json") continue;
      Json p = o;
      p["name"] = o["name"].get<std::string>() + "_" + std::to_string(copy);
      if (p.contains("set") && p["set"].contains("FigureRenderer")) p["set"].erase("FigureRenderer");
      if (spots == Spots::own) {
        ShiftAcross(p["position"], copy);
        Json& team = p["set"]["PlayerTeam"];
        team["placeMarcation"] = CopySlot(team["placeMarcation"], copy);
      } else {
        p["position"][2] = p["position"][2].get<float>() + 1.5f * static_cast<float>(copy);
      }
      extra.push_back(std::move(p));
    }
  if (spots == Spots::own)
    for (Json& o : objects) CopyMarkers(o, copies);
  for (Json& p : extra) objects.push_back(std::move(p));

  const fs::path root = fs::temp_directory_path() / ("football_bench_" + std::to_string(::getpid()) + "_" +
                                                     std::to_string(perSide) + (spots == Spots::own ? "" : "_shared"));
  fs::remove_all(root);
  fs::copy(assets, root, fs::copy_options::recursive);
  std::ofstream(root / "scenes" / (std::string(kScene) + ".json")) << scene.dump();
  return root;
}

}  // namespace

BenchMatch::BenchMatch(int perSide, Spots spots) {
  football::RegisterGameTypes();
  std::string root = FOOTBALL_ASSET_DIR;
  if (perSide > kAuthoredPerSide) {
    tempAssets_ = WriteLargerMatch(perSide, spots);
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
