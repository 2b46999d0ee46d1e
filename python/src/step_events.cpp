/*
 * Builds the event list by comparing the match with what was seen after the previous frame.
 * Restart sets the baseline, AfterFrame appends whatever is new beyond it, and Take hands the list
 * over. The baseline is the last owner plus one index into each statistics list, so Restart has to
 * come before the first AfterFrame of an episode.
 */
#include "step_events.h"

#include "ball/ball_controller.h"
#include "match/match_statistics.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"

namespace agentenv {

const char* KindName(StepEvent::Kind kind) {
  switch (kind) {
    case StepEvent::Kind::possession: return "possession";
    case StepEvent::Kind::pass: return "pass";
    case StepEvent::Kind::shot: return "shot";
    case StepEvent::Kind::goal: return "goal";
  }
  return "";
}

void EventLog::Restart(engine::Scene& scene) {
  stats_ = nullptr;
  for (football::MatchStatistics* s : scene.FindObjectsOfType<football::MatchStatistics>()) stats_ = s;
  owner_ = nullptr;
  // Counting starts at the current sizes, so entries already in the statistics are not reported as
  // new.
  passes_ = stats_ ? stats_->Passes().size() : 0;
  shots_ = stats_ ? stats_->Shots().size() : 0;
  goals_ = stats_ ? stats_->Goals().size() : 0;
  events_.clear();
}

void EventLog::AfterFrame(double gameSeconds) {
  football::PlayerController* owner = football::BallController::GetOwner();
  if (owner && owner != owner_.get()) {
    StepEvent e;
    e.kind = StepEvent::Kind::possession;
    e.team = football::PlayerControllerExtensions::GetCampTeam(owner);
    e.player = owner->gameObject()->name();
    e.gameSeconds = gameSeconds;
    e.at = owner->transform().position();
    events_.push_back(std::move(e));
  }
  // A loose ball leaves owner_ as it was, so a player who loses the ball and regains it with no
  // other owner seen between adds no second possession event.
  if (owner) owner_ = owner;
  const football::MatchStatistics* stats = stats_.get();
  if (!stats) return;
  // passes_ is the index of the first unreported pass: at 3 with a size of 5, entries 3 and 4 are
  // reported and it ends at 5.
  for (; passes_ < stats->Passes().size(); ++passes_) {
    const football::PassStatistics& p = stats->Passes()[passes_];
    StepEvent e;
    e.kind = StepEvent::Kind::pass;
    e.team = p.team;
    e.player = p.passer;
    e.gameSeconds = gameSeconds;
    e.at = football::BallController::GetPosition();
    events_.push_back(std::move(e));
  }
  for (; shots_ < stats->Shots().size(); ++shots_) {
    const football::ShotStatistics& s = stats->Shots()[shots_];
    events_.push_back({StepEvent::Kind::shot, s.team, s.shooter, s.gameSeconds, s.from, false});
  }
  for (; goals_ < stats->Goals().size(); ++goals_) {
    const football::GoalStatistics& g = stats->Goals()[goals_];
    events_.push_back({StepEvent::Kind::goal, g.team, g.scorer, g.gameSeconds, g.from, g.ownGoal});
  }
}

std::vector<StepEvent> EventLog::Take() {
  std::vector<StepEvent> out;
  // The swap leaves events_ empty while the indices and owner_ stay, so nothing is reported twice.
  out.swap(events_);
  return out;
}

}  // namespace agentenv
