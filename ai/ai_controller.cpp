#include "ai/ai_controller.h"

#include "platform/assets/reflect.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/colliders.h"
#include "player/player_controller.h"

namespace football {

void AIController::Awake() {
  player = GetComponent<PlayerController>();
  agent = GetComponent<engine::NavMeshAgent>();
  // The agent never turns the body: root motion does.
  if (agent) {
    agent->updateRotation = false;
    nvSpeed = agent->speed;
    nvAngularSpeed = agent->angularSpeed;
    nvAceleration = agent->acceleration;
  }
}

void AIController::WaitPass() { waitingToPass = true; }

void AIController::GoToPosition(const engine::Vec3& position, engine::Transform* /*loockat*/) {
  // Until the behaviours steer the player, the agent alone is sent there.
  if (agent && agent->isActiveAndEnabled()) agent->SetDestination(position);
}

void AIController::Reflect(engine::TypeBuilder<AIController>& b) {
  b.Field("distanceToEntry", &AIController::distanceToEntry)
      .Field("distanceToDrop", &AIController::distanceToDrop)
      .Field("distanceToDrible", &AIController::distanceToDrible)
      .Field("distanceToPass", &AIController::distanceToPass)
      .Field("timeTodrible", &AIController::timeTodrible)
      .Field("FovBallTryger", &AIController::FovBallTryger);
}

}  // namespace football
