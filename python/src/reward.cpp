/*
 * Turns one frame's goals and ball position into a reward; reached_ carries the checkpoints
 * already paid from frame to frame until Restart.
 */
#include "reward.h"

namespace agentenv {

float RewardTracker::Threshold(int checkpoint) { return 52.5f * (0.99f - 0.09f * static_cast<float>(checkpoint)); }

float RewardTracker::Frame(int goalsFor, int goalsAgainst, bool teamHasBall, float distanceToGoal) {
  float r = static_cast<float>(goalsFor - goalsAgainst);
  if (kind_ != RewardKind::checkpoints) return r;
  if (goalsFor > 0) {
    r += kCheckpointReward * static_cast<float>(kCheckpoints - reached_);
    reached_ = kCheckpoints;
    return r;
  }
  if (!teamHasBall) return r;
  // One frame can pay several checkpoints: at 45 m with reached_ 0, it passes 51.975 and 47.25,
  // stops at 42.525 and pays 0.2.
  while (reached_ < kCheckpoints && distanceToGoal < Threshold(reached_)) {
    r += kCheckpointReward;
    ++reached_;
  }
  return r;
}

}  // namespace agentenv
