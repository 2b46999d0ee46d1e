#pragma once
// Flattened distances, angles and the player most in line with a direction.
#include <vector>

#include "platform/core/math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace football {

class Ability;
class LocomotionAbility;
class PlayerController;

struct UtilityExtensions {
  // From a's position to (other.x, 0, other.z): the second point on the ground.
  static float Distance(const engine::Transform& a, const engine::Transform& other);
  static float Distance(const engine::GameObject& a, const engine::GameObject& other);
  // Horizontal distance: from owner's position to (other.x, owner.y, other.z).
  static float Distance(const PlayerController* owner, const PlayerController* other);
  static float Distance(const PlayerController* owner, const engine::Vec3& other);
  // Unsigned angle in degrees, 0..180.
  static float Angle(const engine::Vec3& from, const engine::Vec3& to);
  // The first candidate whose direction from `player` makes the smallest
  // angle with `dirOrigim`. The list must not be empty.
  static PlayerController* MinAngle(const std::vector<PlayerController*>& list, const PlayerController* player,
                                    const engine::Vec3& dirOrigim);
  // from's position minus to's position: the vector from `to` toward `from`.
  static engine::Vec3 Direction(const PlayerController* from, const PlayerController* to);
  // None for none; the ability itself when it is a locomotion ability;
  // throws std::bad_cast for any other kind.
  static const LocomotionAbility* ToLocomotion(const Ability* ability);
};

}  // namespace football
