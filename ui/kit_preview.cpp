#include "ui/kit_preview.h"

#include "match/game_settings.h"
#include "match/kit_list.h"
#include "platform/assets/reflect.h"
#include "platform/render/figure_renderer.h"

namespace football {

void KitPreview::Update() {
  if (!kits || kits->kits.empty() || !figure) return;
  int kit = settings::Get(setting.c_str(), defaultKit);
  if (kit < 0 || kit >= static_cast<int>(kits->kits.size())) kit = defaultKit;
  const Kit& k = kits->kits[static_cast<std::size_t>(kit)];
  figure->shirtColor = goalkeeper ? k.keeper : k.shirt;
  figure->shortsColor = k.shorts;
  figure->socksColor = k.socks;
}

void KitPreview::Reflect(engine::TypeBuilder<KitPreview>& b) {
  b.Field("setting", &KitPreview::setting)
      .Field("defaultKit", &KitPreview::defaultKit)
      .Field("kits", &KitPreview::kits)
      .Field("figure", &KitPreview::figure)
      .Field("goalkeeper", &KitPreview::goalkeeper);
}

}  // namespace football
