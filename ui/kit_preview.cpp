/*
 * Turns a stored kit number into a dressed figure: Awake runs Update at once, and each Update
 * reads the setting and dresses the figure again.
 */
#include "ui/kit_preview.h"

#include "match/game_settings.h"
#include "match/kit_list.h"
#include "platform/assets/reflect.h"
#include "ui/figure_renderer.h"
#include "ui/kit_dressing.h"

namespace football {

void KitPreview::Update() {
  if (!kits || !figure) return;
  const Kit* kit = kits->At(settings::Get(setting.c_str(), defaultKit));
  // A stored number without a kit falls back to defaultKit; without that one too, the figure stays
  // as it is.
  if (!kit) kit = kits->At(defaultKit);
  if (kit) DressInKit(*figure, *kit, goalkeeper);
}

void KitPreview::Reflect(engine::TypeBuilder<KitPreview>& b) {
  b.Field("setting", &KitPreview::setting)
      .Field("defaultKit", &KitPreview::defaultKit)
      .Field("kits", &KitPreview::kits)
      .Field("figure", &KitPreview::figure)
      .Field("goalkeeper", &KitPreview::goalkeeper);
}

}  // namespace football
