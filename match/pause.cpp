/*
 * Stops and restarts play through the global time scale, with the match clock deciding whether a
 * restart is allowed.
 */
#include "match/pause.h"

#include "ball/ball_controller.h"
#include "match/match_clock.h"
#include "platform/assets/reflect.h"
#include "platform/core/time.h"

namespace football {

void Pause::PauseGame() { engine::Time::setTimeScale(0.0f); }

void Pause::ContinueGame() {
  // A match that is over stays frozen behind its full-time panel.
  const MatchClock* clock = MatchClock::instance.get();
  // With no clock the time scale is restored; the picture below is hidden even when the match is
  // finished.
  if (!clock || !clock->finished()) engine::Time::setTimeScale(1.0f);
  if (ball && ball->Pasueimage2) ball->Pasueimage2->SetActive(false);
}

void Pause::Reflect(engine::TypeBuilder<Pause>& b) {
  b.Field("ball", &Pause::ball).Message("PauseGame", &Pause::PauseGame).Message("ContinueGame", &Pause::ContinueGame);
}

}  // namespace football
