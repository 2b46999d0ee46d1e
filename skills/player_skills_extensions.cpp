/*
 * Gives access to a player's skill records by slot. Every getter uses the same lookup, which
 * passes a missing player or component on as null.
 */
#include "skills/player_skills_extensions.h"

#include "platform/core/gameobject.h"
#include "player/player_controller.h"
#include "skills/player_skills.h"

namespace football {

namespace {
// The slot is a template argument, so each getter fixes its record at compile time.
template <SkillVar PlayerSkills::*Slot>
SkillVar* SlotOf(const PlayerController* player) {
  if (!player) return nullptr;
  PlayerSkills* skills = player->Skills();
  // Points into the component itself, so the pointer must not be kept beyond the component's life.
  return skills ? &(skills->*Slot) : nullptr;
}
}  // namespace

SkillVar* PlayerSkillsExtensions::GetSkill_Stamina(const PlayerController* player) {
  return SlotOf<&PlayerSkills::stamina>(player);
}
SkillVar* PlayerSkillsExtensions::GetSkill_BasicKick(const PlayerController* player) {
  return SlotOf<&PlayerSkills::basicKick>(player);
}
SkillVar* PlayerSkillsExtensions::GetSkill_BasicPass(const PlayerController* player) {
  return SlotOf<&PlayerSkills::basicPass>(player);
}
SkillVar* PlayerSkillsExtensions::GetSkill_BasicActionOne(const PlayerController* player) {
  return SlotOf<&PlayerSkills::basicActionOne>(player);
}
SkillVar* PlayerSkillsExtensions::GetSkill_BasicActionTwo(const PlayerController* player) {
  return SlotOf<&PlayerSkills::basicActionTwo>(player);
}

}  // namespace football
