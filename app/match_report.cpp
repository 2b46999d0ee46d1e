#include "app/match_report.h"

#include <algorithm>
#include <iterator>

#include "app/match_trace.h"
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

// The events of a match's statistics, as the report writes them.
std::vector<nlohmann::json> EventsOf(const football::MatchStatistics& stats) {
  std::vector<nlohmann::json> out;
  out.reserve(stats.Events().size());
  for (const football::MatchEvent& e : stats.Events()) out.push_back(MatchEventToJson(e, stats.Shots()));
  return out;
}

// Where an event goes among the others: by frame; in one frame a scene's
// start first, then the match's own events, then a goal or full time.
int Rank(const nlohmann::json& e) {
  const std::string type = e.value("type", "");
  return type == "scene" ? 0 : type == "goal" || type == "full_time" || type == "drill_end" ? 2 : 1;
}
}  // namespace

MatchWatcher::MatchWatcher() : lastScore_{football::BallController::ScoreA, football::BallController::ScoreB} {}

MatchWatcher::~MatchWatcher() { Follow(nullptr); }

bool MatchWatcher::StartTrace(const std::string& path, std::string* why) {
  auto trace = std::make_unique<MatchTrace>();
  if (!trace->Open(path, why)) return false;
  trace_ = std::move(trace);
  return true;
}

bool MatchWatcher::FinishTrace(std::string* why) { return !trace_ || trace_->Close(why); }

void MatchWatcher::Follow(football::MatchStatistics* stats) {
  if (followed_.get() == stats) return;
  if (football::MatchStatistics* old = followed_.get()) old->onMatchOver = nullptr;
  followed_ = stats;
  if (stats) stats->onMatchOver = [this](const football::MatchStatistics& s) { Archive(s); };
}

void MatchWatcher::Archive(const football::MatchStatistics& stats) {
  for (nlohmann::json& e : EventsOf(stats)) archived_.push_back(std::move(e));
  followed_ = nullptr;
}

void MatchWatcher::AfterFrame(engine::Engine& eng) {
  using football::BallController;
  engine::Engine::Scope scope(eng);
  const long frame = eng.timeState().frameCount;
  Follow(football::MatchStatistics::instance.get());
  if (trace_) trace_->AfterFrame(eng);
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
    nlohmann::json goal = {
        {"type", "goal"}, {"team", team}, {"frame", frame}, {"game_seconds", eng.timeState().time}, {"score", Score()}};
    // The statistics know who scored.
    if (const football::MatchStatistics* stats = football::MatchStatistics::instance.get()) {
      if (!stats->Goals().empty()) AddGoalDetails(goal, stats->Goals().back());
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
    events_.push_back(
        {{"type", "full_time"}, {"frame", frame}, {"game_seconds", eng.timeState().time}, {"score", Score()}});
  }
}

nlohmann::json MatchWatcher::Report(engine::Engine& eng) const {
  engine::Engine::Scope scope(eng);
  nlohmann::json r;
  r["score"] = Score();
  // The watcher's own events and the matches', in the order they happened.
  std::vector<nlohmann::json> all = archived_;
  const football::MatchStatistics* stats = football::MatchStatistics::instance.get();
  if (stats) {
    std::vector<nlohmann::json> live = EventsOf(*stats);
    all.insert(all.end(), std::make_move_iterator(live.begin()), std::make_move_iterator(live.end()));
  }
  for (const nlohmann::json& e : events_) all.push_back(e);
  std::stable_sort(all.begin(), all.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
    const long fa = a.value("frame", 0L), fb = b.value("frame", 0L);
    return fa != fb ? fa < fb : Rank(a) < Rank(b);
  });
  r["events"] = std::move(all);
  if (stats) r["stats"] = StatsToJson(stats->Snapshot());
  return r;
}

}  // namespace app
