/*
 * Copies a kit's colours onto a figure and looks kits up by index with a bounds check.
 */
#include "match/kit_list.h"

#include "platform/assets/reflect.h"
#include "ui/figure_renderer.h"

namespace football {

void Kit::Dress(FigureRenderer& figure, bool goalkeeper) const {
  figure.shirtColor = goalkeeper ? keeper : shirt;
  figure.shortsColor = shorts;
  figure.socksColor = socks;
}

// With three kits, 0 to 2 give a kit, while -1 and 3 give null. The pointer refers into kits, so
// changing the list can invalidate it.
const Kit* KitList::At(int index) const {
  return index >= 0 && index < static_cast<int>(kits.size()) ? &kits[static_cast<std::size_t>(index)] : nullptr;
}

void Kit::Reflect(engine::TypeBuilder<Kit>& b) {
  b.Field("name", &Kit::name)
      .Field("shirt", &Kit::shirt)
      .Field("shorts", &Kit::shorts)
      .Field("socks", &Kit::socks)
      .Field("keeper", &Kit::keeper);
}

void KitList::Reflect(engine::TypeBuilder<KitList>& b) { b.Field("kits", &KitList::kits); }

}  // namespace football
