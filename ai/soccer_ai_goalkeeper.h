#pragma once
// The keeper's behaviour, for a player whose AIController says `goalkeeper`
// (the first marking slot of each team in the match scene). He is never an
// outfield player: he does not press, chase across the pitch or dribble.
//
// - keep: he stands between the ball and the middle of his goal, a little
//   farther out the farther the ball is, always inside his box and in front
//   of his line, facing the ball;
// - rushOut: he comes out for a loose ball in his box that he reaches before
//   any opponent, and at an opposing carrier running at goal inside his box
//   with no team mate between him and the goal; never beyond his box;
// - save: a ball coming at his goal is a shot; once he has seen it (his
//   reaction time) he goes for the point where it will pass him, diving
//   (the slide) when it is out of his stride, and takes it when it passes
//   within his reach: a reach that grows with the time the ball takes to
//   come, up to `keeperSaveReach`; some saves he pushes away instead;
// - keeperBall: the ball in his hands (in his box nobody can take it off him),
//   he plays it after a moment: a pass to a free mate or, with none or with
//   an opponent near, a long kick upfield.
//
// A keeper who is his team's selected player hands the selection to the
// outfield player nearest the ball as soon as he does not have it: the
// selected player is the one who presses.
#include <cstdint>

#include "ai/soccer_ai_generic.h"

namespace football {

class SoccerAIGoalkeeper : public SoccerAIGeneric {
 public:
  enum class KeeperState : std::int32_t { keep = 0, rushOut = 1, save = 2, keeperBall = 3 };

  SoccerAIGoalkeeper(AIController* owner, PlayerController* controller);

  KeeperState State() const { return state_; }
  static const char* StateName(KeeperState state);

  bool UpdateHandleStates() override;
  // He keeps goal: a mate's request to clear the way does not move him.
  void ForceGoTo(const engine::Vec3&) override {}
  void ForceGoTo(const engine::Vec3&, engine::Transform*) override {}

  // Where he keeps goal with the ball at `ball`: between it and the middle of
  // his goal, inside his box, in front of his line.
  engine::Vec3 KeepingSpot(const engine::Vec3& ball) const;
  // `position` lies in his box.
  bool InHisBox(const engine::Vec3& position) const;

 private:
  // The ball is loose and coming at his goal: where it will pass his line
  // across the pitch (his distance from the goal) and in how many seconds.
  bool ShotComing(engine::Vec3& crossing, float& seconds) const;
  void Keep();
  bool RushOut();
  bool Save();
  void PlayTheBall();
  // The nearest free mate to roll the ball out to, or none.
  PlayerController* FreeMate();
  // A long kick upfield.
  void Clear(const PlayerController* nearestOpponent);
  void HandOverSelection();
  // Goes to `spot` facing the ball (sidesteps), sprinting when `hurry`.
  void GoFacingBall(const engine::Vec3& spot, bool hurry);
  // Out from his goal into the pitch (+x or -x).
  engine::Vec3 Out() const;
  engine::Vec3 Goal() const;

  KeeperState state_ = KeeperState::keep;
  // The shot he is dealing with: who sent it and how long he has seen it.
  const void* shotSender_ = nullptr;
  float shotSeen_ = 0.0f;
  engine::Vec3 shotFrom_{0.0f};  // where he stood when he saw it
  bool diving_ = false;
  float heldFor_ = 0.0f;
};

}  // namespace football
