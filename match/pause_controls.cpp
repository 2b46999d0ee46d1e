#include "match/pause_controls.h"

#include "ball/ball_controller.h"
#include "match/game_manager.h"
#include "match/match_clock.h"
#include "match/pause.h"
#include "platform/ads/advertising.h"
#include "platform/assets/reflect.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_state.h"

namespace football {
namespace {
// Components later in the frame must not act on the press that paused or
// continued (a pass, a kick).
void SwallowPress() {
  if (engine::InputState* s = engine::InputState::Current()) s->HideFrame();
}
}  // namespace

void PauseControls::Awake() {
  if (panel) panel->SetActive(false);
}

bool PauseControls::PausePressed() const {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) return true;
  for (const std::string& name : pauseButtons)
    if (engine::Input::GetButtonDown(name)) return true;
  return false;
}

void PauseControls::HandleGoalWait() {
  // Real time, because scaled time would stand still while the time scale is 0.
  const double now = engine::Time::realtimeSinceStartup();
  if (!waitingAfterGoal_) {
    waitingAfterGoal_ = true;
    goalAt_ = now;
  }
  const double up = now - goalAt_;
  const bool nobodyPlays = GameManager::instance && GameManager::instance->HasOnlyAI();
  // With the default times, a press 0.4 s after the picture appears does nothing and one at 0.7 s
  // continues; with only computer players the wait ends by itself at 1.0 s.
  const bool pressed = up >= goalHoldSeconds && engine::Input::anyKeyDown();
  const bool byItself = nobodyPlays && autoContinueSeconds >= 0.0f && up >= autoContinueSeconds;
  if (!pressed && !byItself) return;
  if (pressed) SwallowPress();
  waitingAfterGoal_ = false;
  if (pause) pause->ContinueGame();
}

void PauseControls::Update() {
  // An advertisement holds the game and its keys until it closes.
  if (engine::Advertisement::IsShowing()) return;
  // The open panel's buttons take its keys: Start and Enter press the focused
  // button there (as A and Space do), Escape goes back to the match.
  if (paused()) return;
  if (clock && clock->finished()) return;
  // Pausing works over the goal picture too; continuing then plays on.
  if (PausePressed()) {
    SwallowPress();
    waitingAfterGoal_ = false;
    OpenPause();
    return;
  }
  BallController* ball = pause ? pause->ball.get() : nullptr;
  if (ball && ball->Pasueimage2 && ball->Pasueimage2->activeSelf()) {
    HandleGoalWait();
    return;
  }
  waitingAfterGoal_ = false;
}

void PauseControls::OpenPause() {
  if (pause) pause->PauseGame();
  if (panel) panel->SetActive(true);
}

void PauseControls::Resume() {
  if (panel) panel->SetActive(false);
  if (pause) pause->ContinueGame();
}

void PauseControls::Reflect(engine::TypeBuilder<PauseControls>& b) {
  b.Field("pause", &PauseControls::pause)
      .Field("panel", &PauseControls::panel)
      .Field("clock", &PauseControls::clock)
      .Field("pauseButtons", &PauseControls::pauseButtons)
      .Field("goalHoldSeconds", &PauseControls::goalHoldSeconds)
      .Field("autoContinueSeconds", &PauseControls::autoContinueSeconds)
      .Message("OpenPause", &PauseControls::OpenPause)
      .Message("Resume", &PauseControls::Resume)
      .Validate([](const PauseControls& c, engine::LoadContext& ctx) {
        if (!c.pause) ctx.Error("PauseControls needs the match's Pause component (\"pause\")");
      });
}

}  // namespace football
