#include "control/multi_selection.h"

#include "ball/ball_controller.h"
#include "match/game_manager.h"
#include "platform/assets/reflect.h"
#include "platform/core/scene.h"
#include "player/player_controller.h"

namespace football {

void MultiSelection::Start() {
  ball = BallController::instance.get();
  if (!selectorPrefab.empty()) selector = scene().Instantiate(selectorPrefab.path);
}

void MultiSelection::SetTeam(CampTeam t) { team = t; }

void MultiSelection::LateUpdate() { SelectorUpdate(); }

void MultiSelection::SelectorUpdate() {
  if (!selector) return;
  if (PlayerController* p = selectedPlayer.get()) {
    engine::Vec3 at = p->transform().position();
    selector->transform().setPosition(engine::Vec3(at.x, 0.0f, at.z));
  } else {
    selector->transform().setPosition(engine::Vec3(100.0f, 100.0f, 100.0f));
  }
}

void MultiSelection::SelectPlayer(PlayerController* player) {
  if (selectedPlayer) selectedPlayer->IsIA = true;
  selectedPlayer = player;
  if (player) player->IsIA = false;
}

void MultiSelection::Reflect(engine::TypeBuilder<MultiSelection>& b) {
  b.Field("gameMananger", &MultiSelection::gameMananger)
      .Field("team", &MultiSelection::team)
      .Field("selectorPrefab", &MultiSelection::selectorPrefab);
}

}  // namespace football
