#pragma once
// A player profile: the class and the five abilities a player is made of.
// Several profiles, and several slots of one profile, may share an ability;
// each player still clones its own records from it.
#include <memory>
#include <string>

#include "platform/assets/asset_database.h"
#include "skills/ability.h"
#include "skills/player_class.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class PlayerProfile : public engine::DataAsset {
 public:
  static constexpr const char* kCatalogPath = "Player/Profile";
  std::shared_ptr<PlayerClass> playerClass;
  std::shared_ptr<Ability> stamina;
  std::shared_ptr<Ability> basicKick;
  std::shared_ptr<Ability> basicPass;
  std::shared_ptr<Ability> basicActionOne;
  std::shared_ptr<Ability> basicActionTwo;

  // The ability slots left unassigned, comma separated; empty when all five are set.
  std::string MissingAbilities() const;

  static void Reflect(engine::TypeBuilder<PlayerProfile>& b);
};

}  // namespace football
