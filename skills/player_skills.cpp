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
  b.Field("perfil", &PlayerSkills::perfil)
      .Check([](PlayerSkills& s, const engine::Json& j, engine::LoadContext& ctx) {
        const std::string who =
            "player \"" + (s.gameObject() ? s.gameObject()->path() : std::string("?")) + "\"";
        const bool named = j.contains("perfil") && !j["perfil"].is_null();
        if (!s.perfil) {
          // A profile that was named but failed to load has reported why already.
          if (!named) ctx.Error(who + " has no profile: PlayerSkills needs \"perfil\", a PlayerProfile asset");
          return;
        }
        std::string missing = s.perfil->MissingAbilities();
        if (missing.empty()) return;
        auto g = ctx.Push("perfil");
        ctx.Error(who + ": profile \"" + s.perfil->assetPath() + "\" has no ability for " + missing +
                  " (a player needs all five: stamina, basicKick, basicPass, basicActionOne, basicActionTwo)");
      });
}

}  // namespace football
