#pragma once
// The match's part of a replay's checkpoints: the score and the goal flag,
// who drives each team and whom it has selected, the ball's owner and the
// match clock.
namespace football {

void RegisterMatchCheckpoint();

}  // namespace football
