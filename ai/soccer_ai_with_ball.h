#pragma once
// The behaviour of a computer player who has the ball. For now he runs at the
// opponents' goal, sprinting away from the opposing presser while stamina
// lasts; he shoots when he runs into a shooting spot (the AIController's
// "DD" volumes), never by himself.
#include "ai/soccer_ai_generic.h"

namespace football {

class SoccerAIwithBall : public SoccerAIGeneric {
 public:
  SoccerAIwithBall(AIController* owner, PlayerController* controller);
  ~SoccerAIwithBall() override;

  // Tuning, copied in every frame from the AIController.
  float checkDistanceToPass = 10.0f;
  float checkDistanceToDrible = 2.5f;
  float checkTimeToDrible = 0.5f;

  SoccerAIState AiState() const { return aiState; }
  const engine::Vec3& ToGo() const { return toGo; }
  PlayerController* ToPass() const { return toPass.get(); }

  bool UpdateHandleStates() override;
  // The decision of the frame.
  void Handlle_NothingState();
  // The pass animation has finished: no receiver any more.
  void OnPassFinish() { toPass = nullptr; }

 private:
  void SubscribePassFinish(bool add);

  SoccerAIState aiState = SoccerAIState::nothing;
  float timeToGoal = 0.0f;
  float timeToDrible = 100.0f;
  engine::Vec3 toGo{0.0f};
  engine::Ref<PlayerController> toPass;
  bool inGoalDir = false;
};

}  // namespace football
