#pragma once
// Drives a player whenever the computer controls it. Each frame it picks one
// of three behaviours (with the ball, selected, off the ball) and runs it;
// the behaviour sets the navigation agent's destination and turns the agent's
// wish into the player's drive values, which the animation turns into
// movement. Besides that it sets the agent's speeds for the motion, runs the
// waiting-to-receive mode of a pass on its way to the player, answers the
// player's animation events (kinematic switches, ball protection, kicks,
// passes, stumbles, trips) and the ball's owner changes, and shoots when a
// carrier runs into a shooting spot (a trigger volume tagged "DD").
#include <memory>

#include "ai/ai_rules.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace engine {
template <class T>
class TypeBuilder;
class Collider;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace football {

class BallController;
class ControllerLocomotion;
class PlayerController;
class ShootingSpot;
class SoccerAIGeneric;

class AIController : public engine::Component {
 public:
  AIController();
  ~AIController() override;

  // ---- tuning (scene data) --------------------------------------------------------
  // Taking the ball from an owner at most this far away plays the tackle.
  float distanceToEntry = 2.5f;
  // Opponents within this radius are tripped at the ok moment of a slide.
  float distanceToDrop = 1.5f;
  // Handed to the ball-carrier behaviour every frame.
  float distanceToDrible = 5.5f;
  float distanceToPass = 10.0f;
  float timeTodrible = 0.5f;
  // The player's pick-up trigger; this component does not read it.
  engine::Ref<engine::Collider> FovBallTryger;

  // The keeper: with `goalkeeper` the player keeps goal (SoccerAIGoalkeeper)
  // instead of running the three behaviours of an outfield player.
  bool goalkeeper = false;
  // The rules beside the first ones (ai/ai_rules.h).
  AIRules rules;

  // ---- wiring and state -----------------------------------------------------------
  engine::Ref<PlayerController> player;
  engine::Ref<engine::NavMeshAgent> agent;
  std::unique_ptr<SoccerAIGeneric> AIUnselected;
  std::unique_ptr<SoccerAIGeneric> AISelected;
  std::unique_ptr<SoccerAIGeneric> AIWithBall;
  // The keeper's behaviour, run instead of the three when `goalkeeper` is set.
  std::unique_ptr<SoccerAIGeneric> AIGoalkeeper;
  // The behaviour running now (one of the three).
  SoccerAIGeneric* SelectedAIState = nullptr;
  // The agent's own speeds, used while sprinting.
  float nvSpeed = 0.0f;
  float nvAngularSpeed = 0.0f;
  float nvAceleration = 0.0f;
  // A pass is on its way to this player: he faces the ball and goes to meet it.
  bool waitingToPass = false;
  // The receiver of the pass this player is about to play.
  engine::Ref<AIController> AiToPass;

  ControllerLocomotion* locomotion() const;
  // What the computer has the player do now, in a word, for traces of the
  // match: "carry", "pass", "press", "chase", "toSpot", "stand", "helpTug",
  // "clearWay", "receive", "stumble", "down".
  const char* StateName() const;
  float direction() const;
  void setDirection(float value);
  float speed() const;
  void setSpeed(float value);

  // ---- what other parts call --------------------------------------------------------
  // Arms the short pass toward `toPlayer`; false (and nothing changed) when refused.
  bool TriggerPass(PlayerController* toPlayer);
  // A pass is coming: wait for it.
  void WaitPass();
  // A forced move of the active behaviour (the second form sidesteps facing `loockat`).
  void GoToPosition(const engine::Vec3& position);
  void GoToPosition(const engine::Vec3& position, engine::Transform* loockat);

  // ---- ball events ----------------------------------------------------------------------
  void OnBallSetOwner(PlayerController* owner, PlayerController* lasOwner);
  void OnBallRemoveOwner(PlayerController* lasOwner);

  // ---- animation events -------------------------------------------------------------------
  void EvChangeDirectionStart();
  void EvChangeDirectionOk() {}
  void EvChangeDirectionFinish();
  void EvTurnDirectionStart();
  void EvTurnDirectionFinish();
  void EvLongKickOk();
  void EvKickFinish();
  void EvEntryStart();
  void EvEntryFinish();
  void EvShortPassStart();
  void EvShortPassOk();
  void EvShortPassFinish();
  void EvStumbleStart();
  void EvStumbleFinish();
  void EvTrakStart();
  void EvTrakOkt();
  void EvTrakFinish();
  void EvTripStart();
  void EvTripFinish() {}
  void EvStandup();

  // ---- steps ------------------------------------------------------------------------------
  void SignEvents();
  void UnsignEvents();
  void UpdateAiStates();
  void UpdateNavMeshAgent();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<AIController>& b);

 private:
  template <class Apply>
  void ForEachAnimatorBinding(Apply apply);
  engine::Routine IESignevents();
  void SignBallEvents();
  void UnsignBallEvents();
  void Activate(SoccerAIGeneric* behaviour);
  // Turns him toward the receiver of his pass (ahead of a running one);
  // false when there is none. `pass` the point played to.
  bool FaceReceiver(engine::Vec3* pass = nullptr);
  // The moment a pass leaves (passLaneAlongPass): its lane is still free, or
  // another mate's is (he becomes the receiver); false when none is.
  bool LaneStillOpen();
  void FallStart();
  void RunWaitingToReceive();

  // Kicks at a real entry into the shooting spot he attacks (not when the
  // volume is told again as his colliders come back on after a move).
  void KickOnSpotEntry(engine::Collider* spot);
  bool animatorSigned_ = false;
  engine::Ref<BallController> ballSigned_;
  // He stood inside the shooting spot of the goal he attacks at the end of the last frame.
  bool inSpotBefore_ = false;
  engine::Ref<ShootingSpot> spot_;
};

}  // namespace football
