#pragma once
// The match-wide marker that floats over the mate a person aims a pass at.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class PlayerController;

class PlayerIndicator : public engine::Component {
 public:
  // Floats over the followed player; stays where it is while nobody is followed.
  void LateUpdate() override;
  void SelectPlayer(PlayerController* p);
  void Unselect();
  PlayerController* Player() const { return player.get(); }

  // From the followed player's position to the indicator.
  engine::Vec3 offset{0.0f, 2.4f, 0.0f};

  static void Reflect(engine::TypeBuilder<PlayerIndicator>& b);

 private:
  engine::Ref<PlayerController> player;
};

}  // namespace football
