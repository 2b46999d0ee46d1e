#include "match/match_setup.h"

#include "match/game_manager.h"
#include "match/game_settings.h"
#include "match/kit_list.h"
#include "match/player_team.h"
#include "platform/assets/reflect.h"
#include "platform/core/scene.h"
#include "platform/render/figure_renderer.h"
#include "platform/ui/ui_components.h"

namespace football {
namespace {
bool StoredDriver(const char* key, ControllerInputType& out) {
  int v = settings::Get(key, -1);
  if (v < 0 || v > static_cast<int>(ControllerInputType::ControllerCPU)) return false;
  out = static_cast<ControllerInputType>(v);
  return true;
}
}  // namespace

void Kit::Reflect(engine::TypeBuilder<Kit>& b) {
  b.Field("name", &Kit::name)
      .Field("shirt", &Kit::shirt)
      .Field("shorts", &Kit::shorts)
      .Field("socks", &Kit::socks)
      .Field("keeper", &Kit::keeper);
}

void KitList::Reflect(engine::TypeBuilder<KitList>& b) { b.Field("kits", &KitList::kits); }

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
  const int count = static_cast<int>(kits->kits.size());
  int kitA = settings::Get(settings::kKitA, -1);
  int kitB = settings::Get(settings::kKitB, -1);
  if (kitA >= count) kitA = -1;
  if (kitB >= count) kitB = -1;
  // The same shirts on both sides: the second team wears its next kit.
  if (kitA >= 0 && kitA == kitB) kitB = (kitB + 1) % count;
  if (kitA >= 0 && kitSwatchA) kitSwatchA->color = kits->kits[static_cast<std::size_t>(kitA)].shirt;
  if (kitB >= 0 && kitSwatchB) kitSwatchB->color = kits->kits[static_cast<std::size_t>(kitB)].shirt;
  for (PlayerTeam* p : scene().FindObjectsOfType<PlayerTeam>(true)) {
    int kit = p->Team() == CampTeam::Team_A ? kitA : p->Team() == CampTeam::Team_B ? kitB : -1;
    engine::FigureRenderer* figure = p->GetComponent<engine::FigureRenderer>();
    if (kit < 0 || !figure) continue;
    const Kit& k = kits->kits[static_cast<std::size_t>(kit)];
    figure->shirtColor = p->PlaceMarcation() == CampPlaceMarcation::marcation_0 ? k.keeper : k.shirt;
    figure->shortsColor = k.shorts;
    figure->socksColor = k.socks;
  }
}

void MatchSetup::Reflect(engine::TypeBuilder<MatchSetup>& b) {
  b.Field("gameManager", &MatchSetup::gameManager)
      .Field("kits", &MatchSetup::kits)
      .Field("kitSwatchA", &MatchSetup::kitSwatchA)
      .Field("kitSwatchB", &MatchSetup::kitSwatchB);
}

}  // namespace football
