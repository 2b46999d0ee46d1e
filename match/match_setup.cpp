/*
 * Replaces each team's authored driver with the stored one where a usable one is stored, then
 * keeps one controller from driving both teams.
 */
#include "match/match_setup.h"

#include "match/game_manager.h"
#include "match/game_settings.h"
#include "platform/assets/reflect.h"

namespace football {
namespace {
// An absent key reads as -1 and is refused like a number past ControllerCPU, before the cast;
// `out` then keeps its value.
bool StoredDriver(const char* key, ControllerInputType& out) {
  int v = settings::Get(key, -1);
  if (v < 0 || v > static_cast<int>(ControllerInputType::ControllerCPU)) return false;
  out = static_cast<ControllerInputType>(v);
  return true;
}
}  // namespace

void MatchSetup::Awake() {
  if (!gameManager) return;
  TeamManager& a = gameManager->teamRecord1();
  TeamManager& b = gameManager->teamRecord2();
  // The result can be ignored, because a refused choice leaves the authored driver in the record.
  StoredDriver(settings::kTeamA, a.inputType);
  StoredDriver(settings::kTeamB, b.inputType);
  // One person cannot drive both teams: the second team goes to the other controller.
  if (a.isControllerType() && a.inputType == b.inputType)
    b.inputType = a.inputType == ControllerInputType::Controller1 ? ControllerInputType::Controller2
                                                                  : ControllerInputType::Controller1;
}

void MatchSetup::Reflect(engine::TypeBuilder<MatchSetup>& b) { b.Field("gameManager", &MatchSetup::gameManager); }

}  // namespace football
