#pragma once
// A team's selector: holds the team's selected player, moves the selection
// when a mate takes the ball or the person presses the selection button, and
// places the marker under the selected player.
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
  // Takes the ball and makes the marker. Runs before the game manager's
  // first frame, which hands the selector its team.
  void Start() override;
  // The selection button, then the marker, once every per-frame update has run.
  void LateUpdate() override;
  void OnDestroy() override;
  // The marker on the ground under the selected player, or parked out of view.
  void SelectorUpdate();

  // Called once by the team's record when the game manager starts: selects
  // the able player nearest the ball and starts following the ball's owner.
  void SetTeam(CampTeam team);
  // Makes `player` the selected player: the one selected before goes back to
  // the computer, the new one leaves it.
  void SelectPlayer(PlayerController* player);
  PlayerController* GetSelectedPlayer() const { return selectedPlayer.get(); }
  CampTeam Team() const { return team; }
  engine::GameObject* Selector() const { return selector.get(); }

  // A mate who takes the ball becomes the selected player.
  void OnBallSetOwner(PlayerController* owner, PlayerController* lasOwner);

  engine::Ref<GameManager> gameMananger;
  // The team's keeper (a player whose AIController keeps goal) is never
  // selected: the computer keeps goal and plays the ball out for a person's
  // team too, and the selection stays with the outfield player (false: he is
  // selected like any mate, taking the ball or nearest it).
  bool skipKeepers = false;
  // `player` may be selected.
  bool Selectable(const PlayerController* player) const;

  static void Reflect(engine::TypeBuilder<MultiSelection>& b);

 private:
  // The selection button of a manual team: to the mate nearest the selected player.
  void SelectionButton();

  CampTeam team = CampTeam::None;
  engine::TemplateRef selectorPrefab;
  engine::Ref<BallController> ball;
  engine::Ref<PlayerController> selectedPlayer;
  engine::Ref<engine::GameObject> selector;
  bool subscribed = false;
};

}  // namespace football
