/*
 * Keeps one selected player for a team and moves a marker with him. Start takes the ball and makes
 * the marker; SetTeam must come after it, since it picks the first player and subscribes to the
 * ball's owner changes only if the ball was found. From then on the owner event and the selection
 * button change the selection, both through SelectPlayer, which swaps the IsIA flags. LateUpdate
 * reads the button before it places the marker, so a new choice shows in the same frame.
 */
#include "control/multi_selection.h"

#include "ai/ai_controller.h"

#include "ball/ball_controller.h"
#include "control/controller_input.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "platform/assets/load_context.h"
#include "platform/assets/reflect.h"
#include "platform/core/scene.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"

namespace football {

namespace {
// Add and Remove both build their delegate here, so the removal matches the entry that was added.
OnSetOwner OwnerHandler(MultiSelection* s) { return OnSetOwner::Of<&MultiSelection::OnBallSetOwner>(s); }
}  // namespace

void MultiSelection::Start() {
  ball = BallController::instance.get();
  if (!selectorPrefab.empty()) selector = scene().Instantiate(selectorPrefab.path);
}

void MultiSelection::SetTeam(CampTeam t) {
  team = t;
  if (!selectedPlayer) {
    PlayerController* p = gameMananger->GetPlayerNearBall(team);
    // A nearest player who may not be selected is replaced by the nearest outfielder; if there is
    // none either, nobody is selected until the ball or the button chooses someone.
    if (p && !Selectable(p)) p = gameMananger->GetOutfielderNearBall(team);
    if (p) SelectPlayer(p);
  }
  // Subscribing twice would be told twice; a second SetTeam only re-teams.
  if (ball && !subscribed) {
    ball->onSetMyOwner.Add(OwnerHandler(this));
    subscribed = true;
  }
}

void MultiSelection::OnDestroy() {
  // The delegate carries this selector's pointer, so it must leave the ball's list before the
  // selector is gone.
  if (ball && subscribed) ball->onSetMyOwner.Remove(OwnerHandler(this));
  subscribed = false;
}

void MultiSelection::SelectPlayer(PlayerController* player) {
  // The old player is flagged before the new one: selecting the same player again sets his flag
  // true, then false, and he stays with the person. A null player just gives the old one back to
  // the computer.
  if (selectedPlayer) selectedPlayer->IsIA = true;
  selectedPlayer = player;
  if (player) player->IsIA = false;
}

bool MultiSelection::Selectable(const PlayerController* player) const {
  const AIController* ai = player ? PlayerControllerExtensions::GetAiControlelr(player) : nullptr;
  // True for a null player and for one without an AIController, so callers test for null
  // themselves.
  return !(skipKeepers && ai && ai->goalkeeper);
}

void MultiSelection::OnBallSetOwner(PlayerController* owner, PlayerController* /*lasOwner*/) {
  // A ball taken by the other team leaves the selection where it was.
  if (!owner || PlayerControllerExtensions::GetCampTeam(owner) != team || !Selectable(owner)) return;
  if (owner != selectedPlayer.get()) SelectPlayer(owner);
}

void MultiSelection::LateUpdate() {
  SelectionButton();
  SelectorUpdate();
}

void MultiSelection::SelectionButton() {
  if (!gameMananger || !BallController::isReady()) return;
  PlayerController* current = selectedPlayer.get();
  // With nobody selected this asks whether the ball is free, so the button
  // then works only while somebody owns the ball.
  if (BallControllerExtensions::IsMyBall(current)) return;
  if (gameMananger->GetSelectionMode(team) != GameOptionMode::manual) return;
  const PlayerInput* inputs = gameMananger->GetPlayerinput(team);
  if (!ControllerInput::GetButtonDown(gameMananger->GetControllerType(team), inputs->Input_Selection())) return;
  PlayerController* candidate =
      current ? gameMananger->GetTeamPlayerNear(current) : gameMananger->GetPlayerNearBall(team);
  // When the nearest mate may not be selected the press does nothing; no second nearest is tried.
  if (candidate && candidate != current && Selectable(candidate)) SelectPlayer(candidate);
}

void MultiSelection::SelectorUpdate() {
  if (!selector) return;
  if (PlayerController* p = selectedPlayer.get()) {
    engine::Vec3 at = p->transform().position();
    // The height is forced to 0, so the marker stays on the ground while the player jumps.
    selector->transform().setPosition(engine::Vec3(at.x, 0.0f, at.z));
  } else {
    selector->transform().setPosition(engine::Vec3(100.0f, 100.0f, 100.0f));
  }
}

void MultiSelection::Reflect(engine::TypeBuilder<MultiSelection>& b) {
  b.Field("gameMananger", &MultiSelection::gameMananger)
      .Field("team", &MultiSelection::team)
      .Field("selectorPrefab", &MultiSelection::selectorPrefab)
      .Field("skipKeepers", &MultiSelection::skipKeepers)
      .Validate([](const MultiSelection& s, engine::LoadContext& ctx) {
        if (!s.gameMananger) ctx.Error("MultiSelection needs its \"gameMananger\"");
      });
}

}  // namespace football
