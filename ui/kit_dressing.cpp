/*
 * Copies a kit's colours onto figures. On waking, MatchKits asks the kit list which kits the two
 * stored choices give, paints the scoreboard swatches in the shirt colours, then dresses each
 * player found in the scene that has a figure.
 */
#include "ui/kit_dressing.h"

#include "match/game_settings.h"
#include "match/kit_list.h"
#include "match/player_team.h"
#include "platform/assets/reflect.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_components.h"
#include "ui/figure_renderer.h"

namespace football {

void DressInKit(FigureRenderer& figure, const Kit& kit, bool goalkeeper) {
  figure.shirtColor = goalkeeper ? kit.keeper : kit.shirt;
  figure.shortsColor = kit.shorts;
  figure.socksColor = kit.socks;
}

void MatchKits::Awake() {
  // Without kits the figures and swatches keep the colours they have.
  if (!kits || kits->kits.empty()) return;
  const KitsWorn worn = kits->ForMatch(settings::Get(settings::kKitA, -1), settings::Get(settings::kKitB, -1));
  if (worn.teamA && kitSwatchA) kitSwatchA->color = worn.teamA->shirt;
  if (worn.teamB && kitSwatchB) kitSwatchB->color = worn.teamB->shirt;
  for (PlayerTeam* p : scene().FindObjectsOfType<PlayerTeam>(true)) {
    // A player on neither team gets null here and is skipped by the check below.
    const Kit* kit = p->Team() == CampTeam::Team_A ? worn.teamA : p->Team() == CampTeam::Team_B ? worn.teamB : nullptr;
    FigureRenderer* figure = p->GetComponent<FigureRenderer>();
    if (kit && figure) DressInKit(*figure, *kit, p->PlaceMarcation() == CampPlaceMarcation::marcation_0);
  }
}

void MatchKits::Reflect(engine::TypeBuilder<MatchKits>& b) {
  b.Field("kits", &MatchKits::kits)
      .Field("kitSwatchA", &MatchKits::kitSwatchA)
      .Field("kitSwatchB", &MatchKits::kitSwatchB);
}

}  // namespace football
