#pragma once
// A player's pick-up trigger: when the ball touches it, the player tries to
// take the ball (never from a team mate).
#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class PlayerController;

class FovBallColliderTryger : public engine::Component {
 public:
  engine::Ref<PlayerController> player;

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;

  static void Reflect(engine::TypeBuilder<FovBallColliderTryger>& b);
};

}  // namespace football
