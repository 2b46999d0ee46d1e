#pragma once
// Ability assets: the icons of one player action and the template of its
// skill record, which every player using the ability clones for itself.
#include <memory>

#include "platform/assets/asset_database.h"
#include "platform/ui/sprite.h"
#include "skills/skill_var.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class Ability : public engine::DataAsset {
 public:
  // Shown while the player has the ball / has not.
  std::shared_ptr<engine::Sprite> icon_withBall;
  std::shared_ptr<engine::Sprite> icon_withOutBall;
  // The template; only its `ability` back-reference is ever written.
  SkillVar skill;

  // Points the template back at this asset and hands out a clone of it.
  virtual void Initialzie(SkillVar& skillClone) = 0;

  // The file gave the template; players refuse an ability without one.
  bool hasSkillTemplate() const { return hasSkillTemplate_; }

  static void Reflect(engine::TypeBuilder<Ability>& b);

 protected:
  void CloneTemplate(SkillVar& skillClone);

 private:
  bool hasSkillTemplate_ = false;
};

// An ability behind a move (kick, pass, hold, slide).
class ActionAbility : public Ability {
 public:
  static constexpr const char* kCatalogPath = "Player/Abilities/Action";
  void Initialzie(SkillVar& skillClone) override { CloneTemplate(skillClone); }
  static void Reflect(engine::TypeBuilder<ActionAbility>& b);
};

// An ability behind a way of moving (the sprint on stamina).
class LocomotionAbility : public Ability {
 public:
  static constexpr const char* kCatalogPath = "Player/Abilities/Locomotion";
  // Speed factor of the movement, 0..1; carried as data, nothing reads it yet.
  float speedMultiply = 1.0f;
  void Initialzie(SkillVar& skillClone) override { CloneTemplate(skillClone); }
  static void Reflect(engine::TypeBuilder<LocomotionAbility>& b);
};

}  // namespace football
