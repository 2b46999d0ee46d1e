#include "app/match_report.h"

#include "app/stats_report.h"
#include "ball/ball_controller.h"
#include "match/drill_rules.h"
#include "match/game_manager.h"
#include "match/match_clock.h"
#include "match/match_statistics.h"
#include "platform/ads/advertising.h"
#include "platform/core/engine.h"

namespace app {
namespace {
constexpr long kGoalPauseFrames = 60;

// The goal counters of the engine current on the thread.
nlohmann::json Score() {
  return {static_cast<int>(football::BallController::ScoreA), static_cast<int>(football::BallController::ScoreB)};
}
}  // namespace

MatchWatcher::MatchWatcher()
    : lastScore_{football::BallController::ScoreA, football::BallController::ScoreB} {}

void MatchWatcher::AfterFrame(engine::Engine& eng) {
  using football::BallController;
  engine::Engine::Scope scope(eng);
  const long frame = eng.timeState().frameCount;
  if (engine::Scene* scene = eng.scene(); scene && scene->name() != lastScene_) {
    lastScene_ = scene->name();
    nlohmann::json e = {{"type", "scene"}, {"name", lastScene_}, {"frame", frame}};
    // A match says who drives each team.
    if (football::GameManager* gm = football::GameManager::instance.get())
      e["teams"] = {{"Team_A", engine::EnumName(gm->teamRecord1().inputType)},
                    {"Team_B", engine::EnumName(gm->teamRecord2().inputType)}};
    events_.push_back(std::move(e));
    fullTime_ = false;
    lastDrivers_[0] = lastDrivers_[1] = -1;
    drillChecked_ = false;
    drill_ = nullptr;
  }
  // Who drives a team may change in a match (the computer takes the side of
  // a player who left).
  if (football::GameManager* gm = football::GameManager::instance.get()) {
    const football::GameManager::TeamManager* records[2] = {&gm->teamRecord1(), &gm->teamRecord2()};
    for (int t = 0; t < 2; ++t) {
      const int now = static_cast<int>(records[t]->inputType);
      if (lastDrivers_[t] >= 0 && now != lastDrivers_[t])
        events_.push_back({{"type", "driver"},
                           {"team", t == 0 ? "Team_A" : "Team_B"},
                           {"driver", engine::EnumName(records[t]->inputType)},
                           {"frame", frame}});
      lastDrivers_[t] = now;
    }
  }
  // A new match from the menu starts the counters again.
  if (BallController::ScoreA < lastScore_[0] || BallController::ScoreB < lastScore_[1]) {
    lastScore_[0] = BallController::ScoreA;
    lastScore_[1] = BallController::ScoreB;
  }
  if (BallController::ScoreA != lastScore_[0] || BallController::ScoreB != lastScore_[1]) {
    const char* team = BallController::ScoreA != lastScore_[0] ? "Team_A" : "Team_B";
    nlohmann::json goal = {{"type", "goal"},
                           {"team", team},
                           {"frame", frame},
                           {"game_seconds", eng.timeState().time},
                           {"score", Score()}};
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
  // Nobody at the controls: continue a second after a goal, as a player
  // would (a match scene's pause controls do the same; scenes without them
  // still go on).
  const football::GameManager* gm = football::GameManager::instance.get();
  const bool nobodyPlays = !gm || gm->HasOnlyAI();
  BallController* ball = BallController::instance.get();
  const bool goalPicture = ball && ball->Pasueimage2 && ball->Pasueimage2->activeSelf();
  const bool advertising = engine::Advertisement::IsShowing();
  if (nobodyPlays && goalPicture && !advertising && eng.timeState().timeScale == 0.0f) {
    if (++frozenFrames_ >= kGoalPauseFrames) {
      frozenFrames_ = 0;
      engine::Time::setTimeScale(1.0f);
      ball->Pasueimage2->SetActive(false);
    }
  } else {
    frozenFrames_ = 0;
  }
  // A drill ends the run where it ends: on a goal, a lost ball or its time.
  if (!fullTime_ && !drillChecked_) {
    drillChecked_ = true;
    if (engine::Scene* scene = eng.scene())
      for (football::DrillRules* d : scene->FindObjectsOfType<football::DrillRules>()) drill_ = d;
  }
  if (football::DrillRules* drill = drill_.get(); drill && drill->ended() && !fullTime_) {
    fullTime_ = true;
    events_.push_back({{"type", "drill_end"},
                       {"outcome", engine::EnumName(drill->outcome())},
                       {"frame", frame},
                       {"game_seconds", eng.timeState().time},
                       {"score", Score()}});
    return;
  }
  const football::MatchClock* clock = football::MatchClock::instance.get();
  if (clock && clock->finished() && !fullTime_) {
    fullTime_ = true;
    events_.push_back({{"type", "full_time"},
                       {"frame", frame},
                       {"game_seconds", eng.timeState().time},
                       {"score", Score()}});
  }
}

nlohmann::json MatchWatcher::Report(engine::Engine& eng) const {
  engine::Engine::Scope scope(eng);
  nlohmann::json r;
  r["score"] = Score();
  r["events"] = events_;
  if (const football::MatchStatistics* stats = football::MatchStatistics::instance.get())
    r["stats"] = StatsToJson(stats->Snapshot());
  return r;
}

}  // namespace app
