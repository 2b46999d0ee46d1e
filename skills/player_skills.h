#pragma once
// The five skill records of one player, cloned from its profile's abilities
// when the player is created and advanced every frame.
#include <memory>

#include "platform/core/component.h"
#include "skills/player_profile.h"
#include "skills/skill_var.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class PlayerSkills : public engine::Component {
 public:
  PlayerSkills() = default;
  // For players built in code: the profile must be known before creation.
  explicit PlayerSkills(std::shared_ptr<PlayerProfile> profile) : perfil(std::move(profile)) {}

  // The player's own records; reach them through PlayerSkillsExtensions.
  SkillVar stamina;
  SkillVar basicKick;
  SkillVar basicPass;
  SkillVar basicActionOne;
  SkillVar basicActionTwo;

  const std::shared_ptr<PlayerProfile>& profile() const { return perfil; }

  // Clones the five templates, in slot order.
  void Awake() override;
  // Advances the five records, in slot order.
  void Update() override;

  static void Reflect(engine::TypeBuilder<PlayerSkills>& b);

 private:
  // Required: a player file without a complete profile is refused at load.
  std::shared_ptr<PlayerProfile> perfil;
};

}  // namespace football
