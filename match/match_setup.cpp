/*
 * Carries the stored menu choices into the scene during Awake: first the driver of each team, then
 * the kits. Drivers are written straight into the game manager's team records, kits onto the
 * player figures and the scoreboard swatches. Either half is skipped when the object it needs is
 * not assigned.
 */
#include "match/match_setup.h"

#include "match/game_manager.h"
#include "match/game_settings.h"
#include "match/kit_list.h"
#include "match/player_team.h"
#include "platform/assets/reflect.h"
#include "platform/core/scene.h"
#include "ui/figure_renderer.h"
#include "platform/ui/ui_components.h"

namespace football {
namespace {
bool StoredDriver(const char* key, ControllerInputType& out) {
  int v = settings::Get(key, -1);
  // The default of -1 fails this test as well, so a missing or out-of-range setting leaves the
  // caller's value as it was.
  if (v < 0 || v > static_cast<int>(ControllerInputType::ControllerCPU)) return false;
  out = static_cast<ControllerInputType>(v);
  return true;
}
}  // namespace

void MatchSetup::Awake() {
  ApplyDrivers();
  ApplyKits();
}

void MatchSetup::ApplyDrivers() {
  if (!gameManager) return;
  TeamManager& a = gameManager->teamRecord1();
  TeamManager& b = gameManager->teamRecord2();
  StoredDriver(settings::kTeamA, a.inputType);
  StoredDriver(settings::kTeamB, b.inputType);
  // One person cannot drive both teams: the second team goes to the other controller.
  if (a.isControllerType() && a.inputType == b.inputType)
    b.inputType = a.inputType == ControllerInputType::Controller1 ? ControllerInputType::Controller2
                                                                  : ControllerInputType::Controller1;
}

void MatchSetup::ApplyKits() {
  if (!kits || kits->kits.empty()) return;
  // Wraps the step to the next kit: if both sides chose the last of 4, index 3, the second gets (3
  // + 1) % 4 = 0. With a single kit both teams still look alike.
  const int count = static_cast<int>(kits->kits.size());
  const Kit* a = kits->At(settings::Get(settings::kKitA, -1));
  const Kit* b = kits->At(settings::Get(settings::kKitB, -1));
  // The same shirts on both sides: the second team wears its next kit.
  if (a && a == b) b = kits->At(static_cast<int>((b - kits->kits.data() + 1) % count));
  if (a && kitSwatchA) kitSwatchA->color = a->shirt;
  if (b && kitSwatchB) kitSwatchB->color = b->shirt;
  for (PlayerTeam* p : scene().FindObjectsOfType<PlayerTeam>(true)) {
    // A player of neither team gets no kit and keeps his authored look, as does a side whose kit
    // is null.
    const Kit* kit = p->Team() == CampTeam::Team_A ? a : p->Team() == CampTeam::Team_B ? b : nullptr;
    FigureRenderer* figure = p->GetComponent<FigureRenderer>();
    // The flag is true for the marcation_0 slot alone.
    if (kit && figure) kit->Dress(*figure, p->PlaceMarcation() == CampPlaceMarcation::marcation_0);
  }
}

void MatchSetup::Reflect(engine::TypeBuilder<MatchSetup>& b) {
  b.Field("gameManager", &MatchSetup::gameManager)
      .Field("kits", &MatchSetup::kits)
      .Field("kitSwatchA", &MatchSetup::kitSwatchA)
      .Field("kitSwatchB", &MatchSetup::kitSwatchB);
}

}  // namespace football
