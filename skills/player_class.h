#pragma once
// A class of player (assassin, warior, guardian) with its ratings. Carried as
// data for menus and future balancing; no match logic reads the ratings.
#include "match/match_types.h"
#include "platform/assets/asset_database.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class PlayerClass : public engine::DataAsset {
 public:
  static constexpr const char* kCatalogPath = "Player/Class";
  PlayerClassType classType = PlayerClassType::assassin;
  // Ratings 0..100.
  int speed = 0;
  int attack = 0;
  int defense = 0;
  int kickPower = 0;

  static void Reflect(engine::TypeBuilder<PlayerClass>& b);
};

}  // namespace football
