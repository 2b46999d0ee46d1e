#pragma once
// Drives the selected player of a human team from the sticks and buttons.
#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class PlayerController;

class ManualController : public engine::Component {
 public:
  // Taking the ball from a last owner at most this far away plays the tackle.
  float distanceToEntry = 2.5f;
  // Opponents within this radius are tripped at the ok moment of a slide.
  float distanceToDrop = 1.5f;

  engine::Ref<PlayerController> player;
  engine::Ref<PlayerController> playerToPass;
  float timeToSelect = 0.0f;

  void Awake() override;
  // Enabling starts the player in normal motion; disabling stops the body and
  // re-anchors the animation where the body stands.
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<ManualController>& b);
};

}  // namespace football
