#pragma once
// The rules of a drill: a short exercise on the match pitch where one side
// (`attackers`) tries to score against few or no defenders. The drill ends
// on a goal, when the defending side takes the ball, or when the clock runs
// out (`seconds` of game time, which the drill gives the match clock); the
// game then freezes where it stands. The drill scenes carry one of these on
// their "MatchFlow" object, after the match clock.
#include <cstdint>

#include "match/match_types.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class MatchClock;

enum class DrillOutcome : std::int32_t {
  playing = 0,
  goal = 1,      // the attackers scored
  conceded = 2,  // the defending side scored (an own goal of the attackers)
  lost = 3,      // the defending side took the ball
  timeUp = 4,    // the clock ran out
};

class DrillRules : public engine::Component {
 public:
  engine::Ref<MatchClock> clock;
  CampTeam attackers = CampTeam::Team_A;
  float seconds = 30.0f;

  void Start() override;
  void LateUpdate() override;

  DrillOutcome outcome() const { return outcome_; }
  bool ended() const { return outcome_ != DrillOutcome::playing; }
  CampTeam defenders() const;

  static void Reflect(engine::TypeBuilder<DrillRules>& b);

 private:
  void End(DrillOutcome how);
  DrillOutcome outcome_ = DrillOutcome::playing;
  // The goal counters when the drill began (they run for the whole run).
  std::int32_t startScore_[2] = {0, 0};
};

}  // namespace football

ENGINE_ENUM_NAMES(football::DrillOutcome, {football::DrillOutcome::playing, "playing"},
                  {football::DrillOutcome::goal, "goal"}, {football::DrillOutcome::conceded, "conceded"},
                  {football::DrillOutcome::lost, "lost"}, {football::DrillOutcome::timeUp, "time_up"});
