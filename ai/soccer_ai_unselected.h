#pragma once
// The behaviour of a computer player who neither has the ball nor is his
// team's selected player: he keeps to his field spot for the phase of play
// (attack while his team has the ball, defence otherwise), the one nearest a
// ball his team does not have chases it, and the nearest with a ready slide
// helps a selected mate who holds an opponent.
#include "ai/soccer_ai_generic.h"

namespace football {

class SoccerAIUnSelected : public SoccerAIGeneric {
 public:
  SoccerAIUnSelected(AIController* owner, PlayerController* controller);

  SoccerAIState AiState() const { return aiState; }

  bool UpdateHandleStates() override;

  // One step of each state; a change of state shows in the next frame's step.
  void Handlle_NothingState();
  void Handle_GoToDefaultState();
  void Handle_FollowBallState();
  void Handle_HelpTugState();
  void Handle_MarcandoState() {}

 private:
  SoccerAIState aiState = SoccerAIState::nothing;
};

}  // namespace football
