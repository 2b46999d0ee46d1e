#include "app/match_report.h"

#include <cstdio>

#include "app/runners.h"
#include "ball/ball_controller.h"
#include "match/game_manager.h"
#include "platform/assets/load_context.h"
#include "platform/core/engine.h"

namespace app {
namespace {
// A headless match continues by itself a second after each goal, as a
// player pressing continue would.
constexpr long kGoalPauseFrames = 60;
}  // namespace

MatchWatcher::MatchWatcher()
    : lastScore_{football::BallController::ScoreA, football::BallController::ScoreB} {}

void MatchWatcher::AfterFrame(engine::Engine& eng) {
  using football::BallController;
  if (BallController::ScoreA != lastScore_[0] || BallController::ScoreB != lastScore_[1]) {
    const char* team = BallController::ScoreA != lastScore_[0] ? "Team_A" : "Team_B";
    events_.push_back({{"type", "goal"},
                       {"team", team},
                       {"frame", eng.timeState().frameCount},
                       {"game_seconds", eng.timeState().time},
                       {"score", {BallController::ScoreA, BallController::ScoreB}}});
    lastScore_[0] = BallController::ScoreA;
    lastScore_[1] = BallController::ScoreB;
  }
  if (eng.timeState().timeScale == 0.0f) {
    if (++frozenFrames_ >= kGoalPauseFrames) {
      frozenFrames_ = 0;
      engine::Time::setTimeScale(1.0f);
      if (BallController::instance && BallController::instance->Pasueimage2)
        BallController::instance->Pasueimage2->SetActive(false);
    }
  } else {
    frozenFrames_ = 0;
  }
}

nlohmann::json MatchWatcher::Report(engine::Engine& /*eng*/) const {
  nlohmann::json r;
  r["score"] = {football::BallController::ScoreA, football::BallController::ScoreB};
  r["events"] = events_;
  return r;
}

namespace {
bool Parse(const std::string& s, football::ControllerInputType& out) {
  using football::ControllerInputType;
  if (s == "cpu") out = ControllerInputType::ControllerCPU;
  else if (s == "p1") out = ControllerInputType::Controller1;
  else if (s == "p2") out = ControllerInputType::Controller2;
  else return false;
  return true;
}
}  // namespace

bool LoadStartScene(engine::Engine& eng, const Options& o) {
  const std::string sceneName = o.scene.empty() ? kMatchScene : o.scene;
  try {
    eng.LoadScene(sceneName);
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "football: cannot load scene \"%s\":\n%s\n", sceneName.c_str(), e.what());
    return false;
  }
  return true;
}

bool ApplyTeamOverrides(engine::Engine& /*eng*/, const Options& o, bool computerByDefault) {
  football::GameManager* gm = football::GameManager::instance.get();
  if (!gm) return true;  // not a match scene
  struct {
    const std::string& choice;
    football::GameManager::TeamManager& record;
  } teams[] = {{o.teamA, gm->teamRecord1()}, {o.teamB, gm->teamRecord2()}};
  for (auto& t : teams) {
    if (t.choice.empty()) {
      if (computerByDefault) t.record.inputType = football::ControllerInputType::ControllerCPU;
      continue;
    }
    if (!Parse(t.choice, t.record.inputType)) {
      std::fprintf(stderr, "football: unknown team driver \"%s\" (cpu, p1 or p2)\n", t.choice.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace app
