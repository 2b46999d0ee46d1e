#pragma once
// The base of the computer's behaviours. Each frame, before a behaviour's own
// state machine, it pushes the behaviour's motion into the locomotion, sets
// how the stamina and hold meters run, holds a stumbling player still and
// carries out a forced move (a mate with the ball asking this player to clear
// the way). It gives the behaviours their three movement primitives: move
// toward a point, turn toward a point, stop.
//
// A plain object owned by the player's AIController, which runs the active
// behaviour once per frame.
#include "match/match_types.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class NavMeshAgent;
}  // namespace engine

namespace football {

class AIController;
class ControllerLocomotion;
class PlayerController;
class PlayerInput;

class SoccerAIGeneric {
 public:
  SoccerAIGeneric(AIController* owner, PlayerController* controller);
  virtual ~SoccerAIGeneric() = default;
  SoccerAIGeneric(const SoccerAIGeneric&) = delete;
  SoccerAIGeneric& operator=(const SoccerAIGeneric&) = delete;

  // The motion the behaviour wants; copied into the locomotion every frame.
  LocomotionType motionType = LocomotionType::normal;

  AIController* Owner() const { return owner.get(); }
  PlayerController* Player() const { return player.get(); }
  ControllerLocomotion* Locomotion() const;
  // The team's button assignment; no behaviour reads it.
  const PlayerInput* InputPlayer();
  engine::NavMeshAgent* Agent();
  // The player's drive values (PlayerController.dir and .speed).
  float Direction();
  void SetDirection(float value);
  float Speed();
  void SetSpeed(float value);

  bool isForcedGoTo() const { return isForcedGoTo_; }
  const engine::Vec3& forceGoTo() const { return forceGoTo_; }

  // The shared step; false when the behaviour's own logic must not run this frame.
  virtual bool UpdateHandleStates();
  // Halts the player and ends any hold.
  virtual void StopHandleStates();
  // A forced move to `position` (ignored while one runs); with `loockat` the
  // player sidesteps facing it.
  virtual void ForceGoTo(const engine::Vec3& position);
  virtual void ForceGoTo(const engine::Vec3& position, engine::Transform* loockat);

  // Steers along the agent's path toward `position`.
  void Move(const engine::Vec3& position);
  // Stands and turns toward `position`.
  void Lookat(const engine::Vec3& position);
  // Stands still: no drive, no hold, no forced move, normal motion.
  void Stop();

 protected:
  // Sets the agent's destination when it can take one.
  void SetDestination(const engine::Vec3& position);
  // (direction, speed) from the agent's wish, written into the drive values.
  void SteerByAgent();
  // Ends any hold this player has on an opponent.
  void ReleaseHold();
  // Sprints while stamina lasts: a sprint starts only above the critical
  // level and, once below it, goes on until stamina is empty.
  void SprintOnStamina();
  // Arms a move that spends the action-two skill, in normal motion; the skill
  // cools down only when the move was armed.
  void ArmActionTwoMove(bool (ControllerLocomotion::*arm)());

 private:
  PlayerController* FetchPlayer();

  engine::Ref<AIController> owner;
  engine::Ref<PlayerController> player;
  const PlayerInput* playerInput = nullptr;
  engine::Ref<engine::NavMeshAgent> agent;
  bool isForcedGoTo_ = false;
  engine::Vec3 forceGoTo_{0.0f};
  engine::TransformRef forceLoockat;
};

}  // namespace football
