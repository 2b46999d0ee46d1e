#pragma once
// The behaviour of a computer player who neither has the ball nor is his
// team's selected player: he keeps to his field spot for the phase of play
// (attack while his team has the ball, defence otherwise), the one nearest a
// ball his team does not have chases it, and the nearest with a ready slide
// helps a selected mate who holds an opponent.
#include "ai/soccer_ai_generic.h"
#include "match/field_spots.h"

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
  // Where he goes now: his field spot for the phase of play (moved with the
  // ball by the team's FormationShift), or, while his team has the ball and
  // he is one of the mates nearest the carrier, the spot where he offers the
  // carrier a pass. False without a field marker.
  bool Target(engine::Vec3& spot) const;
  // His team is in the attack phase: it has the ball, or (AIController::
  // keepPhaseWhenLoose) the ball is loose and one of his mates had it last.
  bool AttackPhase() const;
  bool KeepsPhase() const;

 private:
  SoccerAIState aiState = SoccerAIState::nothing;
  mutable FieldSpots spots_;
};

}  // namespace football
