#include "app/match_report.h"

#include "app/stats_report.h"
#include "ball/ball_controller.h"
#include "match/match_statistics.h"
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
    nlohmann::json goal = {{"type", "goal"},
                           {"team", team},
                           {"frame", eng.timeState().frameCount},
                           {"game_seconds", eng.timeState().time},
                           {"score", {BallController::ScoreA, BallController::ScoreB}}};
    // The statistics know who scored.
    if (const football::MatchStatistics* stats = football::MatchStatistics::instance.get()) {
      if (!stats->Goals().empty()) {
        const football::GoalStatistics& g = stats->Goals().back();
        goal["scorer"] = g.scorer;
        if (g.ownGoal) goal["own_goal"] = true;
      }
    }
    events_.push_back(std::move(goal));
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
  if (const football::MatchStatistics* stats = football::MatchStatistics::instance.get())
    r["stats"] = StatsToJson(stats->Snapshot());
  return r;
}

}  // namespace app
