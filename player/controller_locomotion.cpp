#include "player/controller_locomotion.h"

#include <cmath>

#include "control/controller_input.h"
#include "match/game_manager_extensions.h"
#include "platform/animation/animator.h"
#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "player/controller_gravity.h"
#include "player/player_controller.h"

namespace football {

using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

void ControllerLocomotion::Start(PlayerController* controller, ControllerGravity* gravity) {
  m_controller = controller;
  engine::GameObject* g = controller->gameObject();
  m_Animator = g->GetComponent<engine::Animator>();
  m_Rigidbody = g->GetComponent<engine::Rigidbody>();
  m_Agent = g->GetComponent<engine::NavMeshAgent>();
  m_Gravity = gravity;
  using engine::Animator;
  m_SpeedId = Animator::StringToHash("Speed");
  m_AgularSpeedId = Animator::StringToHash("AngularSpeed");
  m_DirectionId = Animator::StringToHash("Direction");
  m_GroundedId = Animator::StringToHash("OnGround");
  m_JumpId = Animator::StringToHash("Jump");
  m_JumpLegCycleId = Animator::StringToHash("JumpLeg");
  m_KickId = Animator::StringToHash("LongKick");
  m_PassId = Animator::StringToHash("ShortPass");
  m_ActionOneId = Animator::StringToHash("ActionOne");
  m_ActionTwoId = Animator::StringToHash("ActionTwo");
  m_EntryId = Animator::StringToHash("Entry");
  m_StumbleId = Animator::StringToHash("Stumble");
  m_TripId = Animator::StringToHash("Trip");
  m_HoldTugId = Animator::StringToHash("HoldTug");
  m_StrafeId = Animator::StringToHash("Strafe");
  m_LocomotionId = Animator::StringToHash("Locomotion");
  m_OwnerBallId = Animator::StringToHash("OwnerBall");
}

// ---- state queries -----------------------------------------------------------------

// A layer's answers depend on nothing but the state it plays (and the
// controller, which the playback id names), so they are kept until either
// changes; they are what the names below would answer when asked anew.
bool ControllerLocomotion::LayerHas(int layer, std::uint32_t flag) const {
  const engine::Animator* a = m_Animator.get();
  if (!a) return false;
  LayerFlags& f = m_LayerFlags[layer];
  const int state = a->CurrentStateIndex(layer);
  if (f.state != state || f.playback != a->playbackId()) {
    f.playback = a->playbackId();
    f.state = state;
    f.flags = 0;
    auto note = [&](std::uint32_t bit, std::initializer_list<std::string_view> names) {
      if (a->CurrentStateIsAny(layer, names)) f.flags |= bit;
    };
    switch (layer) {
      case 0:
        note(kIdle, {"Idle"});
        note(kWalkRun, {"WalkRun"});
        note(kKick, {"LongKick"});
        note(kPass, {"ShortPass"});
        note(kTripState, {"Trip.Trip", "Trip.Lay", "Trip.Stand"});
        note(kTrack, {"Track"});
        note(kTurn, {"Locomotion.TurnOnSpot", "Locomotion.PlantNTurnLeft", "Locomotion.PlantNTurnRight"});
        note(kAirborne, {"Airborne"});
        break;
      case 1:
        note(kEntry, {"Entry"});
        note(kHandAttack, {"HandAttack"});
        break;
      case 2: note(kStumble, {"Stumble"}); break;
      case 4: note(kHoldTug, {"HoldTug"}); break;
      default: break;
    }
  }
  return (f.flags & flag) != 0;
}

bool ControllerLocomotion::inIdle() const { return LayerHas(0, kIdle); }
bool ControllerLocomotion::inWalkRun() const { return LayerHas(0, kWalkRun); }
bool ControllerLocomotion::inEntry() const { return LayerHas(1, kEntry); }
bool ControllerLocomotion::inStumble() const { return LayerHas(2, kStumble); }
bool ControllerLocomotion::inKick() const { return LayerHas(0, kKick); }
bool ControllerLocomotion::inPass() const { return LayerHas(0, kPass); }

bool ControllerLocomotion::inTrip() const {
  if (!m_Animator) return false;
  return LayerHas(0, kTripState) || m_Animator->GetBool(m_TripId);
}

bool ControllerLocomotion::inTrack() const { return LayerHas(0, kTrack); }
bool ControllerLocomotion::inNormal() const {
  return motionType != LocomotionType::soccer && motionType != LocomotionType::strafe;
}
bool ControllerLocomotion::inStrafe() const { return motionType == LocomotionType::strafe; }
bool ControllerLocomotion::inSoccer() const { return motionType == LocomotionType::soccer; }
bool ControllerLocomotion::inHandAttak() const { return LayerHas(1, kHandAttack); }
bool ControllerLocomotion::inHoldTug() const { return LayerHas(4, kHoldTug); }
bool ControllerLocomotion::inTurn() const { return LayerHas(0, kTurn); }

bool ControllerLocomotion::inAir() const {
  if (m_Gravity) return !m_Gravity->IsGrounded();
  return LayerHas(0, kAirborne);
}

// ---- parameters and root motion -------------------------------------------------------

namespace {
// 1 / responseTime, as the share of the remaining angle a turn closes over a
// frame of dt: a turn of direction x this rate x dt leaves exp(-dt / response)
// of the angle, the same decay at any frame rate.
float ResponseRate(float responseTime, float dt) {
  if (!(responseTime > 0.0f)) return 0.0f;
  if (!(dt > 0.0f)) return 1.0f / responseTime;
  return -std::expm1(-dt / responseTime) / dt;
}
}  // namespace

void ControllerLocomotion::DoAnimator(float speed, float direction, bool ownerBall, bool isAI) {
  if (inStumble() || inTrip() || inTrack()) return;
  m_ai = isAI;
  if (!m_Animator) return;
  engine::Animator& a = *m_Animator;
  engine::AnimatorStateInfo state = a.GetCurrentAnimatorStateInfo(0);
  bool inTransition = a.IsInTransition(0);
  bool grounded = m_Gravity && m_Gravity->IsGrounded();
  float legOffset = m_Gravity ? m_Gravity->CycleLefOffset() : 0.0f;
  const float dt = engine::Time::deltaTime();

  float speedDamp = inIdle() ? 0.0f : speedDampTime;
  float angularDamp = (inTransition || inWalkRun()) ? anguarSpeedDampTime : 0.0f;
  // The direction practically holds still during turns and blends.
  float directionDamp = (inTurn() || inTransition) ? 1000000.0f : 0.0f;

  float cycle = math::Repeat01(legOffset + state.normalizedTime);
  float legSign = cycle < 0.5f ? 1.0f : -1.0f;

  a.SetFloat(m_SpeedId, speed, speedDamp, dt);
  a.SetFloat(m_AgularSpeedId, direction * ResponseRate(directionResponseTime, dt), angularDamp, dt);
  a.SetFloat(m_DirectionId, direction, directionDamp, dt);

  a.SetBool(m_GroundedId, grounded);
  a.SetBool(m_StrafeId, motionType == LocomotionType::strafe);
  a.SetBool(m_LocomotionId, motionType == LocomotionType::soccer);
  a.SetBool(m_OwnerBallId, ownerBall);

  if (grounded)
    a.SetFloat(m_JumpLegCycleId, legSign * speed);
  else if (m_Rigidbody)
    a.SetFloat(m_JumpId, m_Rigidbody->velocity().y);

  if (motionType == LocomotionType::normal)
    a.setSpeed(speed + direction > 0.0f && grounded ? animSpeedMultiplier : 1.0f);

  if (useExtraRotation && motionType == LocomotionType::normal && m_controller) {
    float s = std::clamp(speed, 0.0f, 1.0f);
    float t = m_StationaryTurnSpeed + (m_MovingTurnSpeed - m_StationaryTurnSpeed) * s;
    m_controller->transform().Rotate(math::kUp, t * direction * dt);
  }
}

void ControllerLocomotion::OnAnimatorMove() {
  if (!m_Gravity || !m_Gravity->IsGrounded()) return;
  if (!m_Animator || !m_Rigidbody || !m_controller) return;
  engine::Animator& a = *m_Animator;
  engine::Transform& body = m_controller->transform();
  if (m_Rigidbody->isKinematic()) {
    if (m_ai && m_Agent) m_Agent->setVelocity(Vec3(0.0f));
    body.setPosition(a.rootPosition());
    body.setRotation(a.rootRotation());
    return;
  }
  const float dt = engine::Time::deltaTime();
  if (dt <= 0.0f) return;
  Vec3 v = a.deltaPosition() * animSpeedMultiplier / dt;
  Vec3 current = m_Rigidbody->velocity();
  Vec3 target(v.x, current.y, v.z);
  // The gap to the animation's velocity closes at animatorSpeedDamp per
  // second whatever the frame time.
  float k = 1.0f - std::exp(-animatorSpeedDamp * dt);
  if (m_ai && m_Agent) {
    Vec3 agentV = m_Agent->velocity();
    m_Agent->setVelocity(agentV + (target - agentV) * k);
    // The agent carries a computer's player; its frictionless body must not
    // keep a sideways velocity of its own: a push, or the ground contact's
    // rounding (a few micrometres a second per second), would slide it for good.
    m_Rigidbody->setVelocity(Vec3(0.0f, current.y, 0.0f));
  } else {
    m_Rigidbody->setVelocity(current + (target - current) * k);
  }
  // The body turns as the animation turns. (Blending toward the root by a
  // share of each frame made the turn rate grow with the frame time.)
  body.setRotation(a.rootRotation());
}

// ---- drive values ---------------------------------------------------------------------

namespace {
// The soccer rows multiply in single precision, then divide by 3.14159 in double.
float Degrees(float radians, float factor) {
  float scaled = radians * factor;
  return static_cast<float>(static_cast<double>(scaled) / 3.14159);
}
}  // namespace

Vec2 ControllerLocomotion::GetDirection(const Vec3& position) const {
  const engine::Transform& body = m_controller->transform();
  Vec3 m = position - body.position();
  if (math::Length(m) > 1.0f) m = math::Normalized(m);
  Vec3 l = body.InverseTransformDirection(m);
  l = math::ProjectOnPlane(l, m_Gravity ? m_Gravity->GroudNormal() : math::kUp);
  switch (motionType) {
    case LocomotionType::normal: return {std::atan2(l.x, l.z), l.z};
    case LocomotionType::soccer: return {Degrees(std::atan2(l.x, l.z), 45.0f), l.z * 5.5f};
    case LocomotionType::strafe: return {l.x, l.z};
    default: return {0.0f, 0.0f};
  }
}

Vec3 ControllerLocomotion::GetDirectionAxis(float h, float v) const {
  const engine::Transform& body = m_controller->transform();
  Vec3 forward = math::kForward, right = math::kRight;
  if (engine::Camera* cam = engine::Camera::main()) {
    forward = cam->transform().forward();
    right = cam->transform().right();
  }
  forward.y = 0.0f;
  forward = math::Normalized(forward);
  Vec3 m = forward * v + right * h;
  if (math::Length(m) > 1.0f) m = math::Normalized(m);
  Vec3 l = body.InverseTransformDirection(m);
  l = math::ProjectOnPlane(l, m_Gravity ? m_Gravity->GroudNormal() : math::kUp);
  switch (motionType) {
    case LocomotionType::normal: return {std::atan2(l.x, l.z), l.z, 0.0f};
    case LocomotionType::soccer: return {Degrees(std::atan2(l.x, l.z), 180.0f), l.z * 10.0f, 0.0f};
    case LocomotionType::strafe: return {l.x, l.z, 0.0f};
    default: return Vec3(0.0f);
  }
}

namespace {
// The slowest wish that still walks: the animation leaves Idle only past a
// Speed of 0.1, and the drive is damped on its way there.
constexpr float kSlowestWalk = 0.15f;
// Nearer its destination than this an agent may slow down to arrive.
constexpr float kStillArriving = 0.5f;
// Within this of straight behind (radians, 165 degrees) a wish counts as
// behind; within kInFront (90 degrees) of straight ahead, as in front.
constexpr float kBehind = 2.88f;
constexpr float kInFront = 1.57f;
}  // namespace

Vec2 ControllerLocomotion::GetDirectionAI() const {
  Vec3 desired = m_Agent ? m_Agent->desiredVelocity() : Vec3(0.0f);
  // The crowd slows an agent that meets another head-on to a crawl, and a
  // crawl does not leave Idle: two players would stand face to face for good,
  // each waiting for the other to step aside. A player with ground still to
  // cover walks at least at the slowest walk, the way the crowd steers him.
  const float wish = math::Length(desired);
  if (wish > 1e-4f && wish < kSlowestWalk && m_Agent->hasPath() && !m_Agent->isStopped &&
      m_Agent->remainingDistance() > m_Agent->stoppingDistance + kStillArriving)
    desired *= kSlowestWalk / wish;
  Vec3 l = math::Inverse(m_controller->transform().rotation()) * desired;
  float angle = std::atan2(l.x, l.z);
  // Nearly straight behind, a turn on the spot of one frame swings past the
  // way, and the drive reaches the animation a frame late: turning left,
  // right, left, the player would face away for good. He keeps to the side
  // he first turned to until the way is well in front of him.
  // Kept all the way round: a turn that swung him from 172 degrees on one
  // side to 160 on the other, short of the 165 that count as behind, had him
  // turn back the next frame, and so on for good.
  if (std::abs(angle) > kBehind && m_behindSide == 0) m_behindSide = angle < 0.0f ? -1 : 1;
  if (std::abs(angle) < kInFront)
    m_behindSide = 0;
  else if (m_behindSide != 0)
    angle = static_cast<float>(m_behindSide) * std::abs(angle);
  switch (motionType) {
    case LocomotionType::normal: return {angle, l.z};
    case LocomotionType::soccer: return {Degrees(angle, 180.0f), math::Length(desired)};
    case LocomotionType::strafe: return {l.x, l.z};
    default: return {0.0f, 0.0f};
  }
}

Vec2 ControllerLocomotion::GetDirectionAxis1() const {
  ControllerInputType type = GameManagerExtensions::GetInputType(m_controller.get());
  Vec3 d = GetDirectionAxis(ControllerInput::GetAxisHorizontal1(type), ControllerInput::GetAxisVertical1(type));
  return {d.x, d.y};
}

Vec2 ControllerLocomotion::GetDirectionAxis2() const {
  ControllerInputType type = GameManagerExtensions::GetInputType(m_controller.get());
  Vec3 d = GetDirectionAxis(ControllerInput::GetAxisHorizontal2(type), ControllerInput::GetAxisVertical2(type));
  return {d.x, d.y};
}

Vec3 ControllerLocomotion::GetMouseTarget(const engine::Transform& t) const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return Vec3(0.0f);
  engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(ray.origin, ray.direction, hit, std::numeric_limits<float>::infinity()))
    return {hit.point.x, t.position().y, hit.point.z};
  return Vec3(0.0f);
}

Vec3 ControllerLocomotion::GetRandomNavCircle(const Vec3& origin, float dist) {
  engine::Engine* e = engine::Engine::Current();
  Vec2 r = (e ? e->random().InsideUnitCircle() : Vec2(0.0f)) * dist;
  // The spread lies in the vertical x-y plane: sideways and up or down.
  Vec3 p = origin + Vec3(r.x, r.y, 0.0f);
  engine::NavMeshHit hit;
  engine::NavMesh::SamplePosition(p, hit, dist, engine::NavMesh::AllAreas);
  return hit.position;
}

Vec3 ControllerLocomotion::GetRandomNavCircle(const PlayerController* player, float dist) {
  return GetRandomNavCircle(player->transform().position(), dist);
}

void ControllerLocomotion::Reflect(engine::TypeBuilder<ControllerLocomotion>& b) {
  b.Field("motionType", &ControllerLocomotion::motionType)
      .Field("m_MovingTurnSpeed", &ControllerLocomotion::m_MovingTurnSpeed)
      .Field("m_StationaryTurnSpeed", &ControllerLocomotion::m_StationaryTurnSpeed)
      .Field("speedDampTime", &ControllerLocomotion::speedDampTime)
      .Field("anguarSpeedDampTime", &ControllerLocomotion::anguarSpeedDampTime)
      .Field("directionResponseTime", &ControllerLocomotion::directionResponseTime)
      .Field("animatorSpeedDamp", &ControllerLocomotion::animatorSpeedDamp)
      .Field("animSpeedMultiplier", &ControllerLocomotion::animSpeedMultiplier)
      .Field("useExtraRotation", &ControllerLocomotion::useExtraRotation);
}

}  // namespace football
