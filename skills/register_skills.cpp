/*
 * Registers the skill assets and components by name, which lets files refer to them.
 */
#include "game/register_game.h"
#include "platform/assets/reflect.h"
#include "skills/ability.h"
#include "skills/player_attributes.h"
#include "skills/player_class.h"
#include "skills/player_habilities.h"
#include "skills/player_profile.h"
#include "skills/player_skills.h"

namespace football {

void RegisterSkillsTypes() {
  auto& r = engine::TypeRegistry::Get();
  // Only the concrete abilities are registered: the base Ability has a pure virtual method and
  // cannot be created.
  r.RegisterAsset<ActionAbility>("ActionAbility");
  r.RegisterAsset<LocomotionAbility>("LocomotionAbility");
  r.RegisterAsset<PlayerClass>("PlayerClass");
  r.RegisterAsset<PlayerProfile>("PlayerProfile");
  r.RegisterComponent<PlayerSkills>("PlayerSkills");
  r.RegisterComponent<PlayerAttributes>("PlayerAttributes");
  r.RegisterComponent<PlayerHabilities>("PlayerHabilities");
}

}  // namespace football
