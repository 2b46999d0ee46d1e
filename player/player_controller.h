#pragma once
// The hub component of one football player: wires its parts, decides each
// frame whether a person or the computer drives it, hands the drive values to
// the locomotion, looks at the ball, tackles on contact, switches between a
// simulated and an animation-driven body, and returns to its start after a goal.
#include "match/match_types.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "player/controller_gravity.h"
#include "player/controller_locomotion.h"

namespace engine {
template <class T>
class TypeBuilder;
class GameObject;
class Animator;
class BipedIK;
class Collider;
class NavMeshAgent;
class Rigidbody;
}  // namespace engine

namespace football {

class AIController;
class GameManager;
class ManualController;
class PlayerPad;
class PlayerSkills;
class PlayerTeam;

class PlayerController : public engine::Component {
 public:
  // Forward drive of this frame, written by whichever controller drives the player.
  float speed = 0.0f;
  // Turn (or sideways) drive of this frame.
  float dir = 0.0f;
  // Driven by the computer; true at construction.
  bool IsIA = true;
  // The player's ball pick-up trigger volume.
  engine::Ref<engine::Collider> FovBallTryger;
  // The rig whose look-at solver points the head at the ball.
  engine::Ref<engine::BipedIK> BipedIK;

  // The player's own records (authored with the player, started before its first frame).
  ControllerLocomotion* Locomotion() { return &locomotion_; }
  const ControllerLocomotion* Locomotion() const { return &locomotion_; }
  ControllerGravity* Gravity() { return &gravity_; }

  // Moving: a strictly positive forward or turn drive.
  bool isMovie() const { return speed > 0.0f || dir > 0.0f; }
  // Able to act: not tripping, and on a computer team not stumbling either.
  bool isOk() const;

  // Hands the body to the animation, and back to the physics.
  void SetKinematic();
  void UnsetKinematic();
  // The pad of his own that drives him by hand (a PlayerPad sets and clears
  // itself), or none: then his team's controller slot or the computer does.
  PlayerPad* Pad() const { return pad_.get(); }
  void SetPad(PlayerPad* pad);
  void SetManual() { IsIA = false; }
  void SetAutomatic() { IsIA = true; }
  void SetMotionNormal() { locomotion_.motionType = LocomotionType::normal; }
  void SetMotionSoccer() { locomotion_.motionType = LocomotionType::soccer; }
  void SetMotionStrafe() { locomotion_.motionType = LocomotionType::strafe; }
  // Back to where the player stood before its first frame.
  void ResetPosition();
  const engine::Vec3& StartPosition() const { return startPos; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnAnimatorMove() override;
  bool HandlesAnimatorMove() const override { return true; }
  void OnCollisionEnter(const engine::Collision& collision) override;

  // ---- probes: box casts on the players' layer in front of this player -------------
  // An able player straight ahead within `distance` (the box starts 1 ahead).
  bool IsHitForwad(float distance, PlayerController*& hitPlayer) const;
  // Whoever is ahead comes back; true only for an able player of `team`.
  bool IsHitForwad(float distance, PlayerController*& hitPlayer, CampTeam team) const;
  // Another able player in front of this one, within its flat distance to the
  // target, that is not the target itself (the cast looks forward, not at `to`).
  bool IsHitBetween(const engine::Vec3& to, PlayerController*& hitPlayer) const;
  bool IsHitBetween(const engine::GameObject& to, PlayerController*& hitPlayer) const;
  bool IsHitBetween(const PlayerController* to, PlayerController*& hitPlayer) const;
  bool IsHitBetween(const PlayerController* to) const;
  bool IsHitBetween(const engine::Vec3& to) const;
  // A free lane `distance` long straight ahead, or 45 or 90 degrees to the right (left).
  bool GetFreeHitRight(float distance, engine::Vec3& FreePosition) const;
  bool GetFreeHitLeft(float distance, engine::Vec3& FreePosition) const;
  bool GetFreeHitLeftOrRight(float distance, float leftOrRight, engine::Vec3& FreePosition) const;
  static engine::Vec3 RotateAroundPoint(const engine::Vec3& point, const engine::Vec3& pivot,
                                        const engine::Quat& angle);

  engine::Rigidbody* Body() const { return rigidbody.get(); }
  engine::Animator* AnimatorOf() const { return animator.get(); }
  engine::NavMeshAgent* Agent() const { return agent.get(); }
  // The player's team record (found once: team, role and slot are asked of
  // every player many times a frame).
  const PlayerTeam* TeamRecord() const;
  // The player's skills, found once too (the meters are read every frame).
  PlayerSkills* Skills() const;

  static void Reflect(engine::TypeBuilder<PlayerController>& b);

 private:
  bool FreeLane(float distance, const float (&headings)[3], engine::Vec3& FreePosition) const;
  // isOk and the team's driver, with the match's manager already at hand.
  bool IsCpuTeam(const GameManager& gm) const;
  bool IsOkIn(const GameManager& gm) const;
  ControllerLocomotion locomotion_;
  ControllerGravity gravity_;
  engine::Ref<engine::Rigidbody> rigidbody;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<ManualController> manualController;
  engine::Ref<AIController> aicontroller;
  engine::Ref<PlayerTeam> playerTeam;
  engine::Ref<PlayerSkills> playerSkills;
  engine::Ref<PlayerPad> pad_;
  engine::Vec3 startPos{0.0f};
};

}  // namespace football
