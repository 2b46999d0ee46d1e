#pragma once
// Turns a player's drive values into animation parameters and the
// animation's root motion back into movement; answers which move the player
// is in; starts, holds and releases the action animations.
#include <cstdint>
#include <string_view>

#include "match/match_types.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
template <class T>
class TypeBuilder;
class Animator;
class GameObject;
class NavMeshAgent;
class Rigidbody;
class Transform;
}  // namespace engine

namespace football {

class ControllerGravity;
class PlayerController;

class ControllerLocomotion {
 public:
  // ---- authored ---------------------------------------------------------------
  LocomotionType motionType = LocomotionType::normal;
  float m_MovingTurnSpeed = 360.0f;
  float m_StationaryTurnSpeed = 180.0f;
  float speedDampTime = 0.1f;
  float anguarSpeedDampTime = 0.25f;
  float directionResponseTime = 0.2f;
  float animatorSpeedDamp = 5.5f;
  float animSpeedMultiplier = 1.0f;
  bool useExtraRotation = false;

  // A jump is requested (read by the player's physics step).
  bool jump = false;

  // ---- wiring -------------------------------------------------------------------
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::NavMeshAgent> m_Agent;
  engine::Ref<engine::Rigidbody> m_Rigidbody;
  ControllerGravity* m_Gravity = nullptr;
  engine::Ref<PlayerController> m_controller;
  engine::Ref<PlayerController> m_jointedController;
  bool m_ai = false;
  // The side (+1 right, -1 left, 0 none yet) a computer player turns to for a
  // way nearly straight behind him, kept until the way is well in front.
  mutable int m_behindSide = 0;

  int m_SpeedId = 0;
  int m_AgularSpeedId = 0;
  int m_DirectionId = 0;
  int m_GroundedId = 0;
  int m_JumpId = 0;
  int m_JumpLegCycleId = 0;
  int m_KickId = 0;
  int m_PassId = 0;
  int m_ActionOneId = 0;
  int m_ActionTwoId = 0;
  int m_EntryId = 0;
  int m_StumbleId = 0;
  int m_TripId = 0;
  int m_HoldTugId = 0;
  int m_StrafeId = 0;
  int m_LocomotionId = 0;
  int m_OwnerBallId = 0;

  // Wires the record to the player's components and hashes the parameter names.
  void Start(PlayerController* controller, ControllerGravity* gravity);
  bool started() const { return m_controller.get() != nullptr; }

  // Writes this frame's animation parameters (nothing while stumbling,
  // tripping or sliding).
  void DoAnimator(float speed, float direction, bool ownerBall, bool isAI);
  // Applies the frame's root motion to the body, or to the agent of a
  // computer-driven player.
  void OnAnimatorMove();

  // ---- state queries --------------------------------------------------------------
  bool inIdle() const;
  bool inWalkRun() const;
  bool inEntry() const;
  bool inStumble() const;
  bool inKick() const;
  bool inPass() const;
  bool inTrip() const;
  bool inTrack() const;
  bool inNormal() const;
  bool inStrafe() const;
  bool inSoccer() const;
  bool inHandAttak() const;
  bool inHoldTug() const;
  bool inTurn() const;
  bool inAir() const;

  // ---- drive values -----------------------------------------------------------------
  // (dir, speed) that lead toward a point.
  engine::Vec2 GetDirection(const engine::Vec3& position) const;
  // (dir, speed, 0) from a stick, relative to the main camera.
  engine::Vec3 GetDirectionAxis(float h, float v) const;
  // (dir, speed) from the navigation agent's wish.
  engine::Vec2 GetDirectionAI() const;
  engine::Vec2 GetDirectionAxis1() const;
  engine::Vec2 GetDirectionAxis2() const;
  // The ground point under the mouse at t's height, or zero.
  engine::Vec3 GetMouseTarget(const engine::Transform& t) const;
  // A random reachable point near `origin`.
  static engine::Vec3 GetRandomNavCircle(const engine::Vec3& origin, float dist);
  static engine::Vec3 GetRandomNavCircle(const PlayerController* player, float dist);

  float speedMultply() const { return animSpeedMultiplier; }
  void SetSpeedMultiplies(float mult) { animSpeedMultiplier = mult; }
  // What the controllers, a person's and the computer's, speed the root
  // motion up by while sprinting (and on the first frame of a strafe).
  static constexpr float kSprintSpeedMultiplier = 1.2f;
  void ResetSpeedMultiples() { animSpeedMultiplier = 1.0f; }

  // ---- actions (refused silently; the arming ones say whether they armed) -------------
  bool TriggerKick();
  bool TriggerPass();
  bool TriggerActionOne();
  bool TriggerActionTwo();
  void TriggerEntry();
  void TriggerStumb();
  void SetTrip();
  void ResetTrip();
  void SetHoldTugAnimator();
  void ResetHoldTugAnimator();
  void ResetTriggers();
  void JointTo(PlayerController* partner);
  void RemoveJoint();
  bool isJoint() const { return m_jointedController.get() != nullptr; }
  PlayerController* JoitedPlayer() const { return m_jointedController.get(); }
  bool IsAgentStopping() const;
  bool IsAgentDone() const;

  static constexpr const char* kTypeName = "ControllerLocomotion";
  static void Reflect(engine::TypeBuilder<ControllerLocomotion>& b);

 private:
  // What the players ask of the animation states, many times a frame: a bit
  // per question, worked out once for each state a layer enters.
  enum StateFlag : std::uint32_t {
    kIdle = 1u << 0,
    kWalkRun = 1u << 1,
    kKick = 1u << 2,
    kPass = 1u << 3,
    kTripState = 1u << 4,
    kTrack = 1u << 5,
    kTurn = 1u << 6,
    kAirborne = 1u << 7,
    kEntry = 1u << 8,
    kHandAttack = 1u << 9,
    kStumble = 1u << 10,
    kHoldTug = 1u << 11,
  };
  static constexpr int kFlagLayers = 5;  // the layers asked about: 0, 1, 2 and 4
  bool LayerHas(int layer, std::uint32_t flag) const;
  void Arm(int triggerId);

  struct LayerFlags {
    std::uint64_t playback = ~std::uint64_t{0};  // the animator's playbackId() they were found for
    int state = -2;                              // and the layer's state index
    std::uint32_t flags = 0;
  };
  mutable LayerFlags m_LayerFlags[kFlagLayers];
};

}  // namespace football
