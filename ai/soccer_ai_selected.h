#pragma once
// The behaviour of a computer team's selected player while he does not have
// the ball: he presses, running straight at the ball and sprinting when it is
// far, and in the automatic selection mode hands the selection to the mate
// nearest the ball once he has fallen behind it for a while.
#include "ai/soccer_ai_generic.h"

namespace football {

class SoccerAISelected : public SoccerAIGeneric {
 public:
  SoccerAISelected(AIController* owner, PlayerController* controller);

  SoccerAIState AiState() const { return aiState; }
  float TimeToSelect() const { return timeToSelect; }

  bool UpdateHandleStates() override;
  // The per-frame press.
  void Handle_FollowBallState();
  void Handlle_NothingState();

 private:
  SoccerAIState aiState = SoccerAIState::nothing;
  float timeToSelect = 0.0f;
};

}  // namespace football
