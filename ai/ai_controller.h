#pragma once
// Drives a player whenever the computer controls it, through its navigation agent.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
class Collider;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace football {

class PlayerController;

class AIController : public engine::Component {
 public:
  float distanceToEntry = 2.5f;
  float distanceToDrop = 1.5f;
  float distanceToDrible = 5.5f;
  float distanceToPass = 10.0f;
  float timeTodrible = 0.5f;
  engine::Ref<engine::Collider> FovBallTryger;
  engine::Ref<PlayerController> player;
  engine::Ref<engine::NavMeshAgent> agent;
  float nvSpeed = 0.0f;
  float nvAngularSpeed = 0.0f;
  float nvAceleration = 0.0f;
  bool waitingToPass = false;
  engine::Ref<AIController> AiToPass;

  void Awake() override;

  // A pass is on its way to this player (a person's pass, played by the mate).
  void WaitPass();
  // Sends the player to `position`, facing `loockat` on the way (a ball
  // carrier clearing its lane).
  void GoToPosition(const engine::Vec3& position, engine::Transform* loockat);

  static void Reflect(engine::TypeBuilder<AIController>& b);
};

}  // namespace football
