/*
 * Answers questions about a single player from his team record, his sibling components or his
 * transform, and keeps no state. Team questions go through the record the controller holds, while
 * the component getters search on each call. Those two groups accept a null player and return a
 * default or null; the direction tests dereference the player and need a real one.
 */
#include "player/player_controller_extensions.h"

#include "ai/ai_controller.h"
#include "duels/tug_of_war.h"
#include "match/player_team.h"
#include "platform/core/gameobject.h"
#include "player/player_animator_events.h"
#include "player/player_controller.h"
#include "skills/player_skills.h"

namespace football {
namespace {
const PlayerTeam* TeamOf(const PlayerController* p) { return p ? p->TeamRecord() : nullptr; }
}  // namespace

CampTeam PlayerControllerExtensions::GetCampTeam(const PlayerController* player) {
  const PlayerTeam* t = TeamOf(player);
  return t ? t->Team() : CampTeam::None;
}

CampActionAttribute PlayerControllerExtensions::GetCampAction(const PlayerController* player) {
  const PlayerTeam* t = TeamOf(player);
  return t ? t->PlaceAction() : CampActionAttribute::deffender;
}

// The fallback marcation_0 is also the goalkeeper's slot, so this value alone can't tell a keeper
// from a player without a record; IsGoalkeeper can, as it requires the record.
CampPlaceMarcation PlayerControllerExtensions::GetPlaceMarcation(const PlayerController* player) {
  const PlayerTeam* t = TeamOf(player);
  return t ? t->PlaceMarcation() : CampPlaceMarcation::marcation_0;
}

bool PlayerControllerExtensions::IsGoalkeeper(const PlayerController* player) {
  const PlayerTeam* t = TeamOf(player);
  return t && t->PlaceMarcation() == CampPlaceMarcation::marcation_0;
}

// Reading player->IsIA needs no null check of its own, since a found AIController implies a
// player.
bool PlayerControllerExtensions::KeepsGoal(const PlayerController* player) {
  const AIController* ai = GetAiControlelr(player);
  return ai && ai->goalkeeper && player->IsIA;
}

// The sign comes from the cross product's part along the player's up axis. With forward (0,0,1),
// up (0,1,0) and an offset of (1,0,0), the cross product is (0,1,0) and the result +1.
float PlayerControllerExtensions::LeftRightDir(const PlayerController* player, const engine::Vec3& position) {
  const engine::Transform& t = player->transform();
  engine::Vec3 c = engine::math::Cross(t.forward(), position - t.position());
  float s = engine::math::Dot(c, t.up());
  return s > 0.0f ? 1.0f : s < 0.0f ? -1.0f : 0.0f;
}

bool PlayerControllerExtensions::IsLookAt(const PlayerController* player, const engine::Vec3& to) {
  const engine::Transform& t = player->transform();
  // Both vectors have unit length, so the dot product is the cosine of the angle between them.
  // With forward (0,0,1), an offset of (1,0,3) gives about 0.95 and passes; (1,0,2) gives about
  // 0.89 and fails.
  return engine::math::Dot(engine::math::Normalized(to - t.position()), t.forward()) > 0.9f;
}

bool PlayerControllerExtensions::IsLookAt(const PlayerController* player, const engine::GameObject& to) {
  return IsLookAt(player, to.transform().position());
}

bool PlayerControllerExtensions::IsLookAt(const PlayerController* player, const PlayerController* to) {
  return IsLookAt(player, to->transform().position());
}

AIController* PlayerControllerExtensions::GetAiControlelr(const PlayerController* p) {
  return p ? p->GetComponent<AIController>() : nullptr;
}
PlayerAnimatorEvents* PlayerControllerExtensions::GetAnimatorEvents(const PlayerController* p) {
  return p ? p->GetComponent<PlayerAnimatorEvents>() : nullptr;
}
TugOfWar* PlayerControllerExtensions::GetTugOfWar(const PlayerController* p) {
  return p ? p->GetComponent<TugOfWar>() : nullptr;
}
PlayerSkills* PlayerControllerExtensions::GetProfile(const PlayerController* p) {
  return p ? p->GetComponent<PlayerSkills>() : nullptr;
}

// Two players without a team record both yield None and so compare equal.
bool PlayerControllerExtensions::IsMyTeaM(const PlayerController* player, const PlayerController* other) {
  return GetCampTeam(player) == GetCampTeam(other);
}

}  // namespace football
