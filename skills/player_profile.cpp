/*
 * Loads a profile's references and reports which ability slots are empty, so that validation can
 * name them all in one message.
 */
#include "skills/player_profile.h"

#include "platform/assets/reflect.h"

namespace football {

std::string PlayerProfile::MissingAbilities() const {
  std::string missing;
  auto note = [&missing](const std::shared_ptr<Ability>& slot, const char* name) {
    // The separator goes before every name but the first: with only basicPass and basicActionTwo
    // unset, the result is "basicPass, basicActionTwo".
    if (!slot) missing += (missing.empty() ? "" : ", ") + std::string(name);
  };
  note(stamina, "stamina");
  note(basicKick, "basicKick");
  note(basicPass, "basicPass");
  note(basicActionOne, "basicActionOne");
  note(basicActionTwo, "basicActionTwo");
  return missing;
}

void PlayerProfile::Reflect(engine::TypeBuilder<PlayerProfile>& b) {
  b.Field("playerClass", &PlayerProfile::playerClass)
      .Field("stamina", &PlayerProfile::stamina)
      .Field("basicKick", &PlayerProfile::basicKick)
      .Field("basicPass", &PlayerProfile::basicPass)
      .Field("basicActionOne", &PlayerProfile::basicActionOne)
      .Field("basicActionTwo", &PlayerProfile::basicActionTwo);
}

}  // namespace football
