/*
 * Ties a player's injury panel to his animation events and to a timer. The start of a trip shows
 * the panel and triggers the timer, Update keeps the timer going, and its end resets the trip on
 * the player's locomotion. The panel stays up until the event for the end of standing up hides it.
 */
#include "ui/player_ui.h"

#include "platform/assets/load_context.h"
#include "platform/assets/reflect.h"
#include "platform/ui/ui_components.h"
#include "player/player_animator_events.h"
#include "player/player_controller.h"

namespace football {

namespace {
using Handler = engine::Delegate<void()>;
}  // namespace

// The canvas and the timer's panel are separate objects, switched together; one that is not set is
// passed over.
void PlayerUI::ShowPanel(bool show) {
  if (canvas) canvas->SetActive(show);
  if (injuried.panel) injuried.panel->gameObject()->SetActive(show);
}

void PlayerUI::Start() {
  ShowPanel(false);
  if (auto* events = GetComponent<PlayerAnimatorEvents>()) {
    events->OnTripingStart.Add(Handler::Of<&PlayerUI::OnTripingStar>(this));
    // The end of standing up, not the end of the trip.
    events->OnOnStandingupFinish.Add(Handler::Of<&PlayerUI::OnTripingFinish>(this));
  }
  injuried.OnCooldown.Add(Handler::Of<&PlayerUI::InjuriedOnCooldown>(this));
}

// Remove is given the same method and object as Add in Start, so that the events keep no handler
// to a destroyed component. The two lists have to change together.
void PlayerUI::OnDestroy() {
  if (auto* events = GetComponent<PlayerAnimatorEvents>()) {
    events->OnTripingStart.Remove(Handler::Of<&PlayerUI::OnTripingStar>(this));
    events->OnOnStandingupFinish.Remove(Handler::Of<&PlayerUI::OnTripingFinish>(this));
  }
}

// The timer is a plain member, not a component, so it gets its frame call from here.
void PlayerUI::Update() { injuried.Update(); }

void PlayerUI::OnTripingStar() {
  ShowPanel(true);
  injuried.TriggerCooldown();
}

void PlayerUI::InjuriedOnCooldown() {
  if (player) player->Locomotion()->ResetTrip();
}

void PlayerUI::OnTripingFinish() { ShowPanel(false); }

void PlayerUI::Reflect(engine::TypeBuilder<PlayerUI>& b) {
  b.Field("player", &PlayerUI::player)
      .Field("canvas", &PlayerUI::canvas)
      .Field("injuried", &PlayerUI::injuried)
      .Validate([](const PlayerUI& ui, engine::LoadContext& ctx) {
        if (!ui.player) ctx.Error("PlayerUI needs its \"player\"");
        if (!ui.canvas) ctx.Error("PlayerUI needs its \"canvas\"");
        if (!ui.injuried.panel) ctx.Error("PlayerUI needs the \"panel\" of its \"injuried\" timer");
        if (!ui.GetComponent<PlayerAnimatorEvents>()) ctx.Error("PlayerUI needs a PlayerAnimatorEvents on its object");
      });
}

}  // namespace football
