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

  // ---- added rules (scene data) -------------------------------------------------------
  // The defaults leave the rules above as they are; the match scene switches
  // these on. docs/computer_players.md says what each does and why.
  //
  // Shooting. Without `shootFromSpot` a carrier kicks as he runs into a
  // shooting spot (a trigger tagged "DD"), only the one in front of the goal
  // he attacks and only on a real entry. With it, he shoots whenever he has
  // the ball inside that spot, however he got there, once he faces the goal
  // within `shotCone` degrees, aimed `shotPostMargin` inside the post away
  // from the keeper, `shotSpread` degrees either way at most; and from up to
  // `longShotDistance` metres out, facing the goal, with no opponent but the
  // keeper near the ball's way, at a rate of `longShotChance` a second.
  bool shootFromSpot = false;
  float shotCone = 20.0f;
  float shotPostMargin = 0.8f;
  float shotSpread = 0.0f;
  float longShotDistance = 0.0f;
  float longShotChance = 0.0f;
  // The keeper: with `goalkeeper` the player keeps goal (SoccerAIGoalkeeper)
  // instead of running the three behaviours of an outfield player.
  bool goalkeeper = false;
  // How far (sideways) he reaches for a shot, how long he takes to react to
  // one, and the share of the saves he parries (pushes away) rather than holds.
  float keeperSaveReach = 1.4f;
  float keeperReaction = 0.15f;
  float keeperParryShare = 0.3f;
  // His box: the depth from his goal line and the half width.
  float keeperBoxDepth = 16.5f;
  float keeperBoxHalfWidth = 20.16f;
  // Passing. `passLaneAlongPass` tests the lane along the pass itself (an
  // opponent within `passLaneWidth` of it, plus a tenth of his distance
  // along it, closes it) besides the probe along the receiver's facing;
  // `passLeadSeconds` plays the ball ahead of a running receiver by up to
  // this much of his run (and when the ball is about to leave, a lane that
  // somebody stepped into sends it to another free mate, or he keeps it);
  // `passStrengthMax` caps the strength of a pass
  // (0: twice the distance however far: a long pass then flew over the
  // receiver's head); `passError` turns a pass by up to so many degrees.
  // The carrier's look-ahead reaches `lookAheadDistance` (0: as far as the
  // pass candidates, `distanceToPass`), and he passes away from the opposing
  // presser only once he is within `pressedPassDistance` (0: wherever he is:
  // with that a carrier passed the moment he had the ball, and the ball was
  // loose three quarters of the match).
  float lookAheadDistance = 0.0f;
  // The carrier sprints away from the opposing presser within this distance.
  float carrierSprintDistance = 5.5f;
  float pressedPassDistance = 0.0f;
  // `protectPassWindUp` protects the ball from the pass's start to its
  // release, as a person's pass does; `passTurnCone` lets the carrier play a
  // chosen pass once he faces the receiver within so many degrees (0: within
  // about 26, turning on the ball while the presser closed in).
  bool protectPassWindUp = false;
  float passTurnCone = 0.0f;
  // `passRankUpfield` takes, of the free forwards, the one farthest up the
  // pitch (0: the one farthest from the carrier: a forward then mostly
  // played the ball across to the far wing, gaining nothing).
  bool passRankUpfield = false;
  bool passLaneAlongPass = false;
  float passLaneWidth = 1.0f;
  float passLeadSeconds = 0.0f;
  float passStrengthMax = 0.0f;
  float passError = 0.0f;
  // Off the ball: with `keepPhaseWhenLoose` a loose ball stays the ball of
  // the team that last had it for the shape (its players keep going to their
  // attack spots, the others to their defence spots) instead of everybody
  // standing still until somebody has it.
  bool keepPhaseWhenLoose = false;
  // Receiving: with `meetThePass` a mate a pass is played to goes to where
  // the ball will pass nearest him rather than after the ball; and a ball
  // that comes within `receiveReach` of him, low enough, is his (0: only a
  // touch of his pick-up volume takes it: a pass that went by a metre from
  // a receiver still running on rolled away).
  bool meetThePass = false;
  float receiveReach = 0.0f;
  // Pressing: the presser sprints beyond `pressSprintDistance` of the ball
  // and looks where the ball is every `pressReaction` seconds (0: every frame).
  float pressSprintDistance = 5.0f;
  float pressReaction = 0.0f;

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
