/*
 * Loads ability assets and copies their skill template into a player's record; both derived
 * classes reuse the base fields and CloneTemplate.
 */
#include "skills/ability.h"

#include "platform/assets/reflect.h"
#include "skills/field_checks.h"

namespace football {

void Ability::CloneTemplate(SkillVar& skillClone) {
  // Set before Clone, so the template already points to this asset when it is copied.
  skill.ability = this;
  skillClone = skill.Clone();
}

void Ability::Reflect(engine::TypeBuilder<Ability>& b) {
  b.Field("icon_withBall", &Ability::icon_withBall)
      .Field("icon_withOutBall", &Ability::icon_withOutBall)
      .Custom("skill", [](Ability& a, const engine::Json& j, engine::LoadContext& ctx) {
        engine::ReadValue(a.skill, j, ctx);
        // Records that a template was read, which PlayerSkills checks at load.
        a.hasSkillTemplate_ = true;
      });
}

void ActionAbility::Reflect(engine::TypeBuilder<ActionAbility>& b) { b.Base<Ability>(); }

void LocomotionAbility::Reflect(engine::TypeBuilder<LocomotionAbility>& b) {
  b.Base<Ability>().Custom("speedMultiply", [](LocomotionAbility& a, const engine::Json& j, engine::LoadContext& ctx) {
    // Goes through the range check for 0 to 1 instead of a plain Field.
    skill_checks::ReadInRange(a.speedMultiply, j, ctx, 0.0f, 1.0f);
  });
}

}  // namespace football
