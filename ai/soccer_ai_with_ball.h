#pragma once
// The behaviour of a computer player who has the ball. Each frame he makes one
// decision: finish a pass he has chosen, dribble past an opponent straight
// ahead, wave a mate out of his way, choose a pass, shake off a close chaser,
// or run at the opponents' goal. Where the match scene asks for it
// (AIController::shootFromSpot) he first looks for a shot: with the ball in
// the shooting spot in front of the goal he attacks he turns to the goal and
// shoots, aimed inside the post away from the keeper, and now and then he
// shoots from farther out when the way is clear. Otherwise he shoots as he
// runs into a shooting spot (the AIController's "DD" volumes), so running at
// the goal is how he gets his shot.
#include <vector>

#include "ai/soccer_ai_generic.h"
#include "platform/core/object.h"

namespace football {

class ShootingSpot;

class SoccerAIwithBall : public SoccerAIGeneric {
 public:
  SoccerAIwithBall(AIController* owner, PlayerController* controller);
  ~SoccerAIwithBall() override;

  // Tuning, copied in every frame from the AIController.
  // Reach of the look-ahead and radius of the pass candidates around the ball.
  float checkDistanceToPass = 10.0f;
  // An opponent ahead at most this far is dribbled; also the length of the
  // probe for a free spot to the side.
  float checkDistanceToDrible = 2.5f;
  float checkTimeToDrible = 0.5f;

  SoccerAIState AiState() const { return aiState; }
  const engine::Vec3& ToGo() const { return toGo; }
  PlayerController* ToPass() const { return toPass.get(); }
  float TimeToGoal() const { return timeToGoal; }
  float TimeToDrible() const { return timeToDrible; }
  // The centre of the pitch (the game manager's mid-field marker).
  engine::Vec3 MidCampPosition() const;

  bool UpdateHandleStates() override;
  // The decision of the frame.
  void Handlle_NothingState();
  // A spot past `enemy` to dribble to; false when only a blocked random spot was found.
  bool GetPositionToDrible(PlayerController* enemy, engine::Vec3& toGo);
  // A free spot beside the carrier, on the side of `lefRightCEnter` (the other
  // side with `inverser`); false (and the zero vector) when that side is blocked
  // or the point lies straight ahead or behind.
  bool GetFreeHit(engine::Vec3& positionFree, const engine::Vec3& lefRightCEnter, bool inverser);
  // The mate to pass to: the farthest free forward, else the nearest free
  // midfielder, else whoever is nearest the opponents' goal; false (and none)
  // when no mate qualifies. Changes nothing.
  bool GetToPass(PlayerController*& playerPassed);
  // The pass animation has finished: no receiver any more.
  void OnPassFinish() { toPass = nullptr; }
  // The player has just taken the ball. What he aimed at while he had it
  // before belongs to that possession: the receiver he chose then is
  // forgotten and he sets off for the opponents' goal.
  void NewPossession();
  void Handle_ToGoalStateOLD() {}

  // ---- shooting (soccer_ai_shot.cpp) ----------------------------------------------
  // The shot of the frame, when there is one: true when he shot, or turns to
  // the goal to shoot, this frame.
  bool TakeShot();
  // With the ball on his own goal line (AIController::shootFromSpot), he
  // kicks it clear upfield at once: turning with it there, he carried it into
  // his own net. True when he did.
  bool ClearOffTheLine();
  // Where he aims at `goal`: inside the post on the side away from the keeper.
  engine::Vec3 ShotAim(const engine::Vec3& goal) const;
  // No able opponent (keepers aside when `butKeepers`) stands in the ball's way
  // from the carrier to `to`: within the lane's width (AIController::passLaneWidth,
  // and a tenth of his distance along it).
  bool LaneOpen(const engine::Vec3& to, bool butKeepers = false) const;

 private:
  void SubscribePassFinish(bool add);
  // The sprint away from the opposing selected player within reach.
  void ChooseMotion(PlayerController* nearestEnemy);
  // Something stands ahead: dribble it, pass over it or ask a mate to move.
  // False when the move step comes next without the goal step.
  bool DecideOnWhatIsAhead(PlayerController* hit);
  // Nothing ahead: a pass away from the presser, or an escape from him.
  bool DecideInTheOpen(PlayerController* nearestEnemy);
  void ContinuePass();
  bool PassReady() const;
  void ChoosePass(PlayerController* receiver);

  SoccerAIState aiState = SoccerAIState::nothing;
  float timeToGoal = 0.0f;
  float timeToDrible = 100.0f;
  engine::Vec3 toGo{0.0f};
  engine::Ref<PlayerController> toPass;
  bool inGoalDir = false;
  // Kept between calls so that choosing a pass allocates nothing.
  std::vector<PlayerController*> candidates_;
  // The shooting spot in front of the goal he attacks, found once.
  engine::Ref<ShootingSpot> spot_;
  bool spotLooked_ = false;
};

}  // namespace football
