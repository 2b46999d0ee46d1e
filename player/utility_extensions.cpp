/*
 * Measures distances and angles between players and picks the one best aligned with a direction.
 * The overloads fall into two groups: transforms and game objects measure to a point at height
 * zero, while players measure horizontally.
 */
#include "player/utility_extensions.h"

#include <stdexcept>
#include <typeinfo>

#include "skills/ability.h"

#include "platform/core/gameobject.h"
#include "player/player_controller.h"

namespace football {

float UtilityExtensions::Distance(const engine::Transform& a, const engine::Transform& other) {
  engine::Vec3 o = other.position();
  // The first point keeps its height: from (0,3,0) to (4,9,0) the target becomes (4,0,0) and the
  // distance is 5.
  return engine::math::Distance(a.position(), engine::Vec3(o.x, 0.0f, o.z));
}

float UtilityExtensions::Distance(const engine::GameObject& a, const engine::GameObject& other) {
  return Distance(a.transform(), other.transform());
}

float UtilityExtensions::Distance(const PlayerController* owner, const PlayerController* other) {
  return Distance(owner, other->transform().position());
}

float UtilityExtensions::Distance(const PlayerController* owner, const engine::Vec3& other) {
  engine::Vec3 p = owner->transform().position();
  // Giving the target the owner's height cancels the vertical part: from (0,3,0) to (4,9,3) the
  // result is 5.
  return engine::math::Distance(p, engine::Vec3(other.x, p.y, other.z));
}

float UtilityExtensions::Angle(const engine::Vec3& from, const engine::Vec3& to) {
  return engine::math::Angle(from, to);
}

engine::Vec3 UtilityExtensions::Direction(const PlayerController* from, const PlayerController* to) {
  return from->transform().position() - to->transform().position();
}

const LocomotionAbility* UtilityExtensions::ToLocomotion(const Ability* ability) {
  if (!ability) return nullptr;
  // Casting a reference rather than a pointer makes a wrong kind throw instead of yielding null.
  return &dynamic_cast<const LocomotionAbility&>(*ability);
}

PlayerController* UtilityExtensions::MinAngle(const std::vector<PlayerController*>& list,
                                              const PlayerController* player, const engine::Vec3& dirOrigim) {
  // front() below needs at least one element.
  if (list.empty()) throw std::invalid_argument("MinAngle needs at least one candidate");
  // Both passes compute the angle the same way, so the minimum is always found.
  auto angle = [&](const PlayerController* r) { return Angle(Direction(r, player), dirOrigim); };
  float min = angle(list.front());
  for (const PlayerController* r : list) min = std::min(min, angle(r));
  for (PlayerController* r : list)
    if (angle(r) == min) return r;
  // Reached only if no angle equals the minimum, as with a NaN, which never equals itself.
  return list.front();
}

}  // namespace football
