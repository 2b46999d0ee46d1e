/*
 * Keeps the indicator at a fixed offset from the followed player, placed in the late update;
 * offset comes from data, the player is set at run time.
 */
#include "control/player_indicator.h"

#include "platform/assets/reflect.h"
#include "player/player_controller.h"

namespace football {

void PlayerIndicator::LateUpdate() {
  if (player) transform().setPosition(player->transform().position() + offset);
}

void PlayerIndicator::SelectPlayer(PlayerController* p) { player = p; }
void PlayerIndicator::Unselect() { player = nullptr; }

void PlayerIndicator::Reflect(engine::TypeBuilder<PlayerIndicator>& b) { b.Field("offset", &PlayerIndicator::offset); }

}  // namespace football
