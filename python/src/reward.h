#pragma once
// What an agent is rewarded for, a step at a time, from its side's point of
// view. "scoring": +1 for each goal its team scores, -1 for each against.
// "checkpoints": scoring, plus 0.1 the first time in the episode its team
// has the ball nearer the opponents' goal than each of ten distances (52.0 m
// down to 9.5 m: 52.5 x (0.99 - 0.09 k), k = 0..9); a goal for the team also
// pays every checkpoint not yet reached, so a goal is worth 2 in all.
#include <cstdint>

#include "env_config.h"
#include "platform/core/math.h"

namespace agentenv {

inline constexpr int kCheckpoints = 10;
inline constexpr float kCheckpointReward = 0.1f;

class RewardTracker {
 public:
  explicit RewardTracker(RewardKind kind = RewardKind::scoring) : kind_(kind) {}
  void Restart() { reached_ = 0; }
  // After a frame: the goals scored and conceded in it, and whether the
  // team has the ball, with the ball's distance to the opponents' goal.
  float Frame(int goalsFor, int goalsAgainst, bool teamHasBall, float distanceToGoal);
  int reached() const { return reached_; }
  static float Threshold(int checkpoint);

 private:
  RewardKind kind_;
  int reached_ = 0;
};

}  // namespace agentenv
