#pragma once
// How other code reaches a player's live skill records, through the player's
// PlayerSkills component (which the player finds once); the result is the record
// itself (callers change its mode, value and cooldown), or null when the
// player is null or carries no PlayerSkills.
namespace football {

class PlayerController;
class SkillVar;

class PlayerSkillsExtensions {
 public:
  static SkillVar* GetSkill_Stamina(const PlayerController* player);
  static SkillVar* GetSkill_BasicKick(const PlayerController* player);
  static SkillVar* GetSkill_BasicPass(const PlayerController* player);
  static SkillVar* GetSkill_BasicActionOne(const PlayerController* player);
  static SkillVar* GetSkill_BasicActionTwo(const PlayerController* player);
};

}  // namespace football
