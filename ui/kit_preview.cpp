/*
 * Looks up the stored index in the kit list at each update and dresses the figure again, whether
 * or not the setting changed.
 */
#include "ui/kit_preview.h"

#include "match/game_settings.h"
#include "match/kit_list.h"
#include "platform/assets/reflect.h"
#include "ui/figure_renderer.h"

namespace football {

void KitPreview::Update() {
  if (!kits || !figure) return;
  const Kit* kit = kits->At(settings::Get(setting.c_str(), defaultKit));
  // An index without a kit falls back to defaultKit; failing that too, the figure stays undressed
  // by this call.
  if (!kit) kit = kits->At(defaultKit);
  if (kit) kit->Dress(*figure, goalkeeper);
}

void KitPreview::Reflect(engine::TypeBuilder<KitPreview>& b) {
  b.Field("setting", &KitPreview::setting)
      .Field("defaultKit", &KitPreview::defaultKit)
      .Field("kits", &KitPreview::kits)
      .Field("figure", &KitPreview::figure)
      .Field("goalkeeper", &KitPreview::goalkeeper);
}

}  // namespace football
