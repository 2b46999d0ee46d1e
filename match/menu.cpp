/*
 * Turns menu button presses into scene changes: the handlers pass a scene name to Load, which
 * restores the time scale and then asks the current engine for that scene. Quitting goes to the
 * engine directly.
 */
#include "match/menu.h"

#include "ball/ball_controller.h"
#include "match/game_settings.h"
#include "platform/assets/reflect.h"
#include "platform/core/engine.h"

namespace football {

void Menu::Load(const char* scene) {
  engine::Time::setTimeScale(1.0f);
  // Without a current engine no scene is requested, though the time scale has already been set.
  if (engine::Engine* e = engine::Engine::Current()) e->RequestSceneLoad(scene);
}

void Menu::StadiumSelect() {
  Load(scenes::kSelectStadium);
  settings::Set(settings::kMenu, 1);
}

void Menu::playGame() {
  // A new match starts at nil-nil; the counters themselves run on across
  // scenes (a match scene loaded again keeps them).
  BallController::ScoreA = 0;
  // Both counters are static and outlive the scene, so they are cleared before the match is
  // requested.
  BallController::ScoreB = 0;
  Load(scenes::kMatch);
  settings::Set(settings::kMenu, 1);
}

void Menu::ExitGame() {
  if (engine::Engine* e = engine::Engine::Current()) e->Quit();
  settings::Set(settings::kMenu, 1);
}

void Menu::TeamSelect() { Load(scenes::kSelectTeam); }

void Menu::BackToMenu() { Load(scenes::kStartMenu); }

void Menu::OpenOptions() { Load(scenes::kOptions); }

void Menu::PlayOnline() { Load(scenes::kPlayOnline); }

// Scene data reaches the handlers through these strings, so renaming one breaks the buttons that
// use it.
void Menu::Reflect(engine::TypeBuilder<Menu>& b) {
  b.Message("StadiumSelect", &Menu::StadiumSelect)
      .Message("playGame", &Menu::playGame)
      .Message("ExitGame", &Menu::ExitGame)
      .Message("TeamSelect", &Menu::TeamSelect)
      .Message("BackToMenu", &Menu::BackToMenu)
      .Message("OpenOptions", &Menu::OpenOptions)
      .Message("PlayOnline", &Menu::PlayOnline);
}

}  // namespace football
