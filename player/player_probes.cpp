// Box casts that find players in front of a player, between it and a target,
// or a free lane to either side.
#include "platform/core/gameobject.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "player/utility_extensions.h"

namespace football {
namespace {

// Half sizes: the swept box is a cube one unit on each side.
const engine::Vec3 kProbeHalfExtents{0.5f, 0.5f, 0.5f};

// Limits the casts to the player layer, so the ball or scenery on other layers cannot block a
// probe.
std::uint32_t PlayersLayer() { return engine::Layers::GetMask({"SoccerPlayer"}); }

// The player owning the body that was hit, if it is a player.
PlayerController* HitPlayer(const engine::RaycastHit& hit) {
  // The rigidbody's object is preferred because the collider may sit elsewhere in the hierarchy.
  // The search then climbs the parents, since the controller may be above the object that was hit.
  engine::GameObject* g = hit.rigidbody ? hit.rigidbody->gameObject() : hit.gameObject;
  return g ? g->GetComponentInParent<PlayerController>() : nullptr;
}

bool Sweep(const engine::Vec3& center, const engine::Quat& orientation, const engine::Vec3& direction, float distance,
           engine::RaycastHit& hit) {
  return engine::Physics::BoxCast(center, kProbeHalfExtents, direction, hit, orientation, distance, PlayersLayer());
}

bool SamePosition(const engine::Vec3& a, const engine::Vec3& b) {
  engine::Vec3 d = a - b;
  // Compares the squared distance, which saves a root: 1e-10 corresponds to points 0.00001 units
  // apart.
  return engine::math::Dot(d, d) < 1e-10f;
}

}  // namespace

// `hitPlayer` is set only on success; a hit on a player that is not isOk() leaves it null.
bool PlayerController::IsHitForwad(float distance, PlayerController*& hitPlayer) const {
  const engine::Transform& t = transform();
  engine::RaycastHit hit;
  hitPlayer = nullptr;
  // The box starts one unit ahead, so its near face is half a unit in front of the player's
  // position. Its centre travels from 1 to 1 + distance.
  if (!Sweep(t.position() + t.forward(), t.rotation(), t.forward(), distance, hit)) return false;
  PlayerController* p = HitPlayer(hit);
  if (!p || !p->isOk()) return false;
  hitPlayer = p;
  return true;
}

// Unlike the overload without a team, this one can return false with `hitPlayer` set, when the
// player found is of another team or not isOk(). Callers must go by the return value.
bool PlayerController::IsHitForwad(float distance, PlayerController*& hitPlayer, CampTeam team) const {
  const engine::Transform& t = transform();
  engine::RaycastHit hit;
  hitPlayer = nullptr;
  if (!Sweep(t.position() + t.forward(), t.rotation(), t.forward(), distance, hit)) return false;
  hitPlayer = HitPlayer(hit);
  if (!hitPlayer) return false;
  return PlayerControllerExtensions::GetCampTeam(hitPlayer) == team && hitPlayer->isOk();
}

bool PlayerController::IsHitBetween(const engine::Vec3& to, PlayerController*& hitPlayer) const {
  const engine::Transform& t = transform();
  engine::RaycastHit hit;
  hitPlayer = nullptr;
  // `to` sets only the length of the sweep, measured horizontally; the direction is the player's
  // own forward. The result therefore describes the line to the target only while the player faces
  // it.
  float distance = UtilityExtensions::Distance(this, to);
  if (!Sweep(t.position() + t.forward(), t.rotation(), t.forward(), distance, hit)) return false;
  hitPlayer = HitPlayer(hit);
  if (!hitPlayer) return false;
  // A player standing exactly on `to` is taken as the target itself, not as someone in between.
  // `hitPlayer` still names it although the result is false.
  return !SamePosition(hitPlayer->transform().position(), to) && hitPlayer->isOk();
}

bool PlayerController::IsHitBetween(const engine::GameObject& to, PlayerController*& hitPlayer) const {
  bool core = IsHitBetween(to.transform().position(), hitPlayer);
  if (!core) return false;
  // The position test has already run in the Vec3 overload; this one also excludes the target by
  // identity. `hitPlayer` is not null here, because a true result guarantees it.
  return hitPlayer->gameObject() != &to && hitPlayer->isOk();
}

// `to` must not be null, as its game object is dereferenced before any check.
bool PlayerController::IsHitBetween(const PlayerController* to, PlayerController*& hitPlayer) const {
  bool between = IsHitBetween(*to->gameObject(), hitPlayer);
  if (!between) return false;
  return hitPlayer != to && hitPlayer->isOk();
}

// For callers that need only the yes or no; the player found is dropped.
bool PlayerController::IsHitBetween(const PlayerController* to) const {
  PlayerController* hit = nullptr;
  if (!IsHitBetween(*to->gameObject(), hit)) return false;
  return hit != to && hit->isOk();
}

bool PlayerController::IsHitBetween(const engine::Vec3& to) const {
  PlayerController* hit = nullptr;
  if (!IsHitBetween(to, hit)) return false;
  engine::Vec3 p = transform().position();
  // Nothing can be between a player and its own position. The comparison is exact, so even a tiny
  // offset counts as a different point.
  if (p.x == to.x && p.y == to.y && p.z == to.z) return false;
  return hit->isOk();
}

engine::Vec3 PlayerController::RotateAroundPoint(const engine::Vec3& point, const engine::Vec3& pivot,
                                                 const engine::Quat& angle) {
  // Turns the offset from the pivot, then moves it back. With pivot (2,0,0), point (2,0,4) and a
  // half turn about the vertical, the offset (0,0,4) becomes (0,0,-4) and the result is (2,0,-4).
  return pivot + angle * (point - pivot);
}

// Tries the headings in array order and returns the first lane without a player, so the order is
// the preference. Headings are degrees about the world's vertical axis, relative to the player's
// forward, and each candidate is `distance` away from the player.
bool PlayerController::FreeLane(float distance, const float (&headings)[3], engine::Vec3& FreePosition) const {
  const engine::Transform& t = transform();
  engine::Vec3 p = t.position();
  engine::Vec3 ahead = p + t.forward() * distance;
  for (float a : headings) {
    engine::Vec3 candidate = RotateAroundPoint(ahead, p, engine::math::AngleAxis(a, engine::math::kUp));
    engine::Vec3 d = candidate - p;
    engine::RaycastHit hit;
    if (!Sweep(p, engine::math::LookRotation(d), d, distance, hit)) {
      FreePosition = candidate;
      return true;
    }
  }
  // The zero vector is only a filler; callers must check the return value before using the
  // position.
  FreePosition = engine::Vec3(0.0f);
  return false;
}

bool PlayerController::GetFreeHitRight(float distance, engine::Vec3& FreePosition) const {
  // Straight ahead is preferred, then half right, then square to the right. GetFreeHitLeft mirrors
  // this with negative angles.
  static const float headings[3] = {0.0f, 45.0f, 90.0f};
  return FreeLane(distance, headings, FreePosition);
}

bool PlayerController::GetFreeHitLeft(float distance, engine::Vec3& FreePosition) const {
  static const float headings[3] = {0.0f, -45.0f, -90.0f};
  return FreeLane(distance, headings, FreePosition);
}

bool PlayerController::GetFreeHitLeftOrRight(float distance, float leftOrRight, engine::Vec3& FreePosition) const {
  // Only the sign matters, with positive meaning right as in LeftRightDir. Zero picks no side and
  // fails without casting.
  if (leftOrRight > 0.0f) return GetFreeHitRight(distance, FreePosition);
  if (leftOrRight < 0.0f) return GetFreeHitLeft(distance, FreePosition);
  FreePosition = engine::Vec3(0.0f);
  return false;
}

}  // namespace football
