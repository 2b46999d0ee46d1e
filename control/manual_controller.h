#pragma once
// Drives the selected player of a human team from the sticks and buttons:
// hands the selection on when the player loses touch with the ball, keeps the
// sprint and strafe on stamina, turns stick 1 into the drive values, reads
// the team's kick, sprint, strafe, pass and jump buttons, and answers the
// player's animation events (the moments of kicks, passes, tackles, slides,
// stumbles, trips and turns) and the ball's owner changes.
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class ControllerLocomotion;
class PlayerController;
class SkillVar;

class ManualController : public engine::Component {
 public:
  // Taking the ball from a last owner at most this far away plays the tackle.
  float distanceToEntry = 2.5f;
  // Opponents within this radius are tripped at the ok moment of a slide.
  float distanceToDrop = 1.5f;
  // A kick that leaves within this many degrees of the opponents' goal goes
  // between the posts (0: straight ahead). The level of play sets it.
  float shotAssist = 0.0f;

  engine::Ref<PlayerController> player;
  // The mate a pass is aimed at, shown by the match's indicator.
  engine::Ref<PlayerController> playerToPass;
  // Seconds gathered toward an automatic hand-over of the selection.
  float timeToSelect = 0.0f;

  // ---- properties ------------------------------------------------------------
  ControllerLocomotion* locomotion() const;
  float dir() const;
  void setDir(float d);
  float speed() const;
  void setSpeed(float s);

  void Awake() override;
  // Enabling starts the player in normal motion and subscribes to its
  // animation events and, once the ball exists, to the ball's owner changes.
  void OnEnable() override;
  // Disabling stops the body, re-anchors the animation where the body stands
  // and unsubscribes.
  void OnDisable() override;
  void Update() override;

  // ---- subscriptions -----------------------------------------------------------
  void SignEvents();
  void UnsignEvents();
  // Waits frame by frame for the ball, then subscribes to its owner changes.
  engine::Routine IESignevents();

  // ---- the ball's owner changes ----------------------------------------------
  void OnBallSetOwner(PlayerController* owner, PlayerController* lasOwner);
  void OnBallRemoveOwner(PlayerController* lasOwner);

  // ---- the player's animation events ------------------------------------------
  void EvChangeDirectionStart();
  void EvChangeDirectionOk();
  void EvChangeDirectionFinish();
  void EvTurnDirectionStart();
  void EvTurnDirectionFinish();
  void EvLongKickOk();
  void EvKickFinish();
  void EvPassStart();
  void EvPassOk();
  void EvPassFinish();
  void EvEntryStart();
  void EvEntryFinish();
  void EvStumbleStart();
  void EvStumbleFinish();
  void EvTrakStart();
  void EvTrakOkt();
  void EvTrakFinish();
  void EvTripStart();
  void EvTripFinish();
  void EvStandup();

  // The kick with the ball, else action one; the pass with the ball, else action two.
  SkillVar* GetSkillsActioOne() const;
  SkillVar* GetSkillsActionTwo() const;

  static void Reflect(engine::TypeBuilder<ManualController>& b);

 private:
  bool OwnsBall() const;
  // Hides the pass indicator and forgets its mate.
  void ClearPassAim();
  // The per-frame steps. A hand-over ends the frame (true).
  bool HandOverSelection();
  // With `shotAssist`: turns him to the goal for a kick that leaves near it.
  void AimAtGoal();
  void KeepMotionOnStamina();
  void ClearLaneForBall();
  void ReadStick();
  void ReadButtons();
  // The sprint's and the strafe's releases alone (while he stumbles).
  void ReadMotionReleases();
  void EndSprint();
  void EndStrafe();
};

}  // namespace football
