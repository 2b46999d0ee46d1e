#pragma once
// Which team a player belongs to, its role line and its marking slot. Set in
// the scene and never changed during a match.
#include "match/match_types.h"
#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class PlayerTeam : public engine::Component {
 public:
  CampTeam Team() const { return team; }
  CampActionAttribute PlaceAction() const { return placeAction; }
  CampPlaceMarcation PlaceMarcation() const { return placeMarcation; }

  static void Reflect(engine::TypeBuilder<PlayerTeam>& b);

 private:
  CampTeam team = CampTeam::None;
  CampActionAttribute placeAction = CampActionAttribute::deffender;
  CampPlaceMarcation placeMarcation = CampPlaceMarcation::marcation_0;
};

}  // namespace football
