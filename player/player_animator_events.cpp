/*
 * Binds the names used by animation clip events to the relay's entry points through the engine's
 * type builder. A clip event is looked up by its string, runs the matching Anim_ method, and that
 * method raises the typed event its subscribers listen to. The strings are therefore a contract
 * with the clips: renaming a C++ method is harmless as long as its string here stays the same.
 */
#include "player/player_animator_events.h"

#include "platform/assets/reflect.h"

namespace football {

void PlayerAnimatorEvents::Reflect(engine::TypeBuilder<PlayerAnimatorEvents>& b) {
  using P = PlayerAnimatorEvents;
  // The three hand attack entries take the side string and the others take nothing. A new entry
  // point needs its own line here before a clip can reach it by name.
  b.Message("Anim_OnShortPassStart", &P::Anim_OnShortPassStart)
      .Message("Anim_OnShortPassOk", &P::Anim_OnShortPassOk)
      .Message("Anim_OnShortPassFinish", &P::Anim_OnShortPassFinish)
      .Message("Anim_OnLongKickStart", &P::Anim_OnLongKickStart)
      .Message("Anim_OnLongKickOk", &P::Anim_OnLongKickOk)
      .Message("Anim_OnLongKickFinish", &P::Anim_OnLongKickFinish)
      .Message("Anim_OnChangeDirectionStart", &P::Anim_OnChangeDirectionStart)
      .Message("Anim_OnChangeDirectionOk", &P::Anim_OnChangeDirectionOk)
      .Message("Anim_OnChangeDirectionFinish", &P::Anim_OnChangeDirectionFinish)
      .Message("Anim_OnTurnDirectionStart", &P::Anim_OnTurnDirectionStart)
      .Message("Anim_OnTurnDirectionOk", &P::Anim_OnTurnDirectionOk)
      .Message("Anim_OnTurnDirectionFinish", &P::Anim_OnTurnDirectionFinish)
      .Message("Anim_OnEntryStart", &P::Anim_OnEntryStart)
      .Message("Anim_OnEntryFinish", &P::Anim_OnEntryFinish)
      .Message("Anim_OnStumbleStart", &P::Anim_OnStumbleStart)
      .Message("Anim_OnStumbleFinish", &P::Anim_OnStumbleFinish)
      .Message("Anim_OnTrackStart", &P::Anim_OnTrackStart)
      .Message("Anim_OnTrackOk", &P::Anim_OnTrackOk)
      .Message("Anim_OnTrackFinish", &P::Anim_OnTrackFinish)
      .Message("Anim_OnTripStart", &P::Anim_OnTripStart)
      .Message("Anim_OnTripFinish", &P::Anim_OnTripFinish)
      .Message("Anim_OnStandupFinish", &P::Anim_OnStandupFinish)
      .Message("Anim_OnHandAtk_Start", &P::Anim_OnHandAtk_Start)
      .Message("Anim_OnHandAtk_Ok", &P::Anim_OnHandAtk_Ok)
      .Message("Anim_OnHandAtk_Finish", &P::Anim_OnHandAtk_Finish);
}

}  // namespace football
