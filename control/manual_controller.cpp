#include "control/manual_controller.h"

#include "platform/assets/reflect.h"
#include "player/player_controller.h"

namespace football {

void ManualController::Awake() { player = GetComponent<PlayerController>(); }

void ManualController::Reflect(engine::TypeBuilder<ManualController>& b) {
  b.Field("distanceToEntry", &ManualController::distanceToEntry)
      .Field("distanceToDrop", &ManualController::distanceToDrop);
}

}  // namespace football
