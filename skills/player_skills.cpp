#include "skills/player_skills.h"

#include "platform/assets/reflect.h"

namespace football {

namespace {
void CloneSlot(const std::shared_ptr<Ability>& ability, SkillVar& slot) {
  // Only players built in code can lack a slot (files are checked at load);
  // their record then keeps its defaults.
  if (ability) ability->Initialzie(slot);
}
}  // namespace

void PlayerSkills::Awake() {
  if (!perfil) return;
  CloneSlot(perfil->stamina, stamina);
  CloneSlot(perfil->basicKick, basicKick);
  CloneSlot(perfil->basicPass, basicPass);
  CloneSlot(perfil->basicActionOne, basicActionOne);
  CloneSlot(perfil->basicActionTwo, basicActionTwo);
}

void PlayerSkills::Update() {
  stamina.Update();
  basicKick.Update();
  basicPass.Update();
  basicActionOne.Update();
  basicActionTwo.Update();
}

void PlayerSkills::Reflect(engine::TypeBuilder<PlayerSkills>& b) {
  b.Field("perfil", &PlayerSkills::perfil).Validate([](const PlayerSkills& s, engine::LoadContext& ctx) {
    // Every slot is cloned at creation and there is no fallback: refuse
    // the player before anything of the scene runs.
    const std::string who = "player \"" + (s.gameObject() ? s.gameObject()->path() : std::string("?")) + "\"";
    if (!s.perfil) {
      ctx.Error(who + " has no profile: PlayerSkills needs \"perfil\", a PlayerProfile asset");
      return;
    }
    const std::string profile = "profile \"" + s.perfil->assetPath() + "\"";
    std::string missing = s.perfil->MissingAbilities();
    if (!missing.empty())
      ctx.Error(who + ": " + profile + " has no ability for " + missing +
                " (a player needs all five: stamina, basicKick, basicPass, basicActionOne, basicActionTwo)");
    auto noTemplate = [&](const std::shared_ptr<Ability>& a, const char* slot) {
      if (a && !a->hasSkillTemplate())
        ctx.Error(who + ": ability \"" + a->assetPath() + "\" (" + slot + " of " + profile +
                  ") has no \"skill\" template");
    };
    noTemplate(s.perfil->stamina, "stamina");
    noTemplate(s.perfil->basicKick, "basicKick");
    noTemplate(s.perfil->basicPass, "basicPass");
    noTemplate(s.perfil->basicActionOne, "basicActionOne");
    noTemplate(s.perfil->basicActionTwo, "basicActionTwo");
  });
}

}  // namespace football
