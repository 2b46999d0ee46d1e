#pragma once
// A team's selector: holds the team's selected player and the marker under it.
#include "match/match_types.h"
#include "platform/assets/asset_database.h"
#include "platform/core/component.h"
#include "platform/core/gameobject.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class GameManager;
class BallController;
class PlayerController;

class MultiSelection : public engine::Component {
 public:
  void Start() override;
  // Places the marker once every per-frame update has run.
  void LateUpdate() override;
  // The marker on the ground under the selected player, or parked out of view.
  void SelectorUpdate();

  // Called once by the team's record when the game manager starts.
  void SetTeam(CampTeam team);
  // Makes `player` the selected player: the one selected before goes back to
  // the computer, the new one leaves it.
  void SelectPlayer(PlayerController* player);
  PlayerController* GetSelectedPlayer() const { return selectedPlayer.get(); }
  CampTeam Team() const { return team; }

  engine::Ref<GameManager> gameMananger;

  static void Reflect(engine::TypeBuilder<MultiSelection>& b);

 private:
  CampTeam team = CampTeam::None;
  engine::TemplateRef selectorPrefab;
  engine::Ref<BallController> ball;
  engine::Ref<PlayerController> selectedPlayer;
  engine::Ref<engine::GameObject> selector;
};

}  // namespace football
