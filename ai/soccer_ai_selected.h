#pragma once
// The behaviour of a computer team's selected player while he does not have
// the ball: he presses. He runs straight at the ball, sprinting when it is
// far, slides at an opponent right in front of him, grabs a carrier within
// reach (a tug of war) and drags him toward the other goal, and in the
// automatic selection mode hands the selection to the mate nearest the ball
// once he has fallen behind it for a while.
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
  // Sprint while far from the ball and stamina lasts.
  void ChooseMotion(float ballDistance);
  // Action two at an opponent straight ahead, else the hold of a carrier in
  // reach; while holding, the target becomes the opponents' goal.
  void Tackle(engine::Vec3& target);
  void HandOver(float ballDistance);

  SoccerAIState aiState = SoccerAIState::nothing;
  float timeToSelect = 0.0f;
  // Where he last saw the ball, and how long ago (AIController::pressReaction).
  engine::Vec3 seen_{0.0f};
  float sinceLook_ = 0.0f;
  bool looked_ = false;
};

}  // namespace football
