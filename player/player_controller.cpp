#include "player/player_controller.h"

#include "platform/assets/reflect.h"

namespace football {

void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& b) {
  b.Field("IsIA", &PlayerController::IsIA);
}

}  // namespace football
