/*
 * Puts a level of play into effect by overwriting rule values on the AIControllers found in the
 * scene. Start calls Apply, which sorts each player by whether his team is the computer's, picks
 * one of the three LevelRules sets and has it copy itself into the controller. Chosen supplies the
 * level. Nothing here watches for later changes, so a level altered after Start takes effect only
 * through another Apply.
 */
#include "ai/level_of_play.h"

#include <cstring>

#include "ai/ai_controller.h"
#include "control/manual_controller.h"
#include "match/game_manager.h"
#include "match/game_settings.h"
#include "platform/assets/reflect.h"
#include "platform/core/scene.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"

namespace football {

// personShotAssist is not copied, as Apply hands it to the ManualController instead. A new rule
// needs a line here as well as in Reflect.
void LevelRules::ApplyTo(AIController& ai) const {
  AIRules& r = ai.rules;
  r.shotSpread = shotSpread;
  r.passError = passError;
  r.keeperSaveReach = keeperSaveReach;
  r.keeperReaction = keeperReaction;
  r.pressSprintDistance = pressSprintDistance;
  r.pressReaction = pressReaction;
  r.receiveReach = receiveReach;
  r.pressTackles = pressTackles;
  r.pressStandOff = pressStandOff;
  r.touchTackles = touchTackles;
  r.passLaneAlongPass = passLaneAlongPass;
  r.letFastBallsBy = letFastBallsBy;
}

void LevelRules::Reflect(engine::TypeBuilder<LevelRules>& b) {
  b.Field("shotSpread", &LevelRules::shotSpread)
      .Field("passError", &LevelRules::passError)
      .Field("keeperSaveReach", &LevelRules::keeperSaveReach)
      .Field("keeperReaction", &LevelRules::keeperReaction)
      .Field("pressSprintDistance", &LevelRules::pressSprintDistance)
      .Field("pressReaction", &LevelRules::pressReaction)
      .Field("receiveReach", &LevelRules::receiveReach)
      .Field("pressTackles", &LevelRules::pressTackles)
      .Field("pressStandOff", &LevelRules::pressStandOff)
      .Field("touchTackles", &LevelRules::touchTackles)
      .Field("passLaneAlongPass", &LevelRules::passLaneAlongPass)
      .Field("letFastBallsBy", &LevelRules::letFastBallsBy)
      .Field("personShotAssist", &LevelRules::personShotAssist);
}

// The match is exact and case-sensitive, so "Hard" gives -1, which as `level` means the stored
// setting.
int LevelFromName(const char* name) {
  if (!name) return -1;
  if (std::strcmp(name, "easy") == 0) return LevelOfPlay::easy;
  if (std::strcmp(name, "normal") == 0) return LevelOfPlay::normal;
  if (std::strcmp(name, "hard") == 0) return LevelOfPlay::hard;
  return -1;
}

LevelOfPlay::Level LevelOfPlay::Chosen() const {
  // Zero counts as set, so easy can be forced. Out-of-range values are clamped: 7 plays as hard, a
  // stored -3 as easy.
  const int l = level >= 0 ? level : settings::Get(settings::kLevel, normal);
  return l <= easy ? easy : l >= hard ? hard : normal;
}

const LevelRules& LevelOfPlay::RulesOf(Level l) const {
  return l == easy ? easyRules : l == hard ? hardRules : normalRules;
}

void LevelOfPlay::Apply() {
  const GameManager* gm = GameManager::instance.get();
  for (AIController* ai : scene().FindObjectsOfType<AIController>(true)) {
    PlayerController* p = ai->player ? ai->player.get() : ai->GetComponent<PlayerController>();
    // With no game manager or no player this is false, and the controller gets the normal rules.
    const bool computersTeam = gm && p && gm->IsIA(PlayerControllerExtensions::GetCampTeam(p));
    RulesOf(computersTeam ? Chosen() : normal).ApplyTo(*ai);
    // Written in both cases, so an earlier assist is cleared on a computer's team.
    if (ManualController* person = ai->GetComponent<ManualController>())
      person->shotAssist = computersTeam ? 0.0f : RulesOf(Chosen()).personShotAssist;
  }
}

void LevelOfPlay::Start() { Apply(); }

void LevelOfPlay::Reflect(engine::TypeBuilder<LevelOfPlay>& b) {
  b.Field("easyRules", &LevelOfPlay::easyRules)
      .Field("normalRules", &LevelOfPlay::normalRules)
      .Field("hardRules", &LevelOfPlay::hardRules)
      .Field("level", &LevelOfPlay::level);
}

}  // namespace football
