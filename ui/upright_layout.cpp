/*
 * Switches a RectTransform between its authored placement and the upright one set in the fields.
 * Awake saves the authored placement, and Apply, run there and on every Update, writes whichever
 * suits the screen's present shape.
 */
#include "ui/upright_layout.h"

#include "platform/assets/reflect.h"
#include "platform/core/gameobject.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_components.h"

namespace football {

// A square screen counts as wide.
bool UprightLayout::ScreenIsUpright() { return engine::Screen::height() > engine::Screen::width(); }

UprightLayout::Placement UprightLayout::Of(const engine::RectTransform& rt) {
  return {rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition, rt.sizeDelta};
}

void UprightLayout::Put(engine::RectTransform& rt, const Placement& p) {
  rt.anchorMin = p.anchorMin;
  rt.anchorMax = p.anchorMax;
  rt.pivot = p.pivot;
  rt.anchoredPosition = p.anchoredPosition;
  rt.sizeDelta = p.sizeDelta;
}

// The authored placement must be saved before Apply, which may overwrite it at once on an upright
// screen.
void UprightLayout::Awake() {
  if (const engine::RectTransform* rt = GetComponent<engine::RectTransform>()) wide_ = Of(*rt);
  Apply();
}

void UprightLayout::Apply() {
  engine::RectTransform* rt = GetComponent<engine::RectTransform>();
  if (!rt) return;
  const int upright = ScreenIsUpright() ? 1 : 0;
  // Starting at -1, applied_ matches neither 0 nor 1, so the first call writes; later ones leave
  // the rect alone until the screen's shape changes.
  if (upright == applied_) return;
  applied_ = upright;
  Put(*rt, upright ? Placement{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta} : wide_);
}

void UprightLayout::Reflect(engine::TypeBuilder<UprightLayout>& b) {
  b.Field("anchorMin", &UprightLayout::anchorMin)
      .Field("anchorMax", &UprightLayout::anchorMax)
      .Field("pivot", &UprightLayout::pivot)
      .Field("anchoredPosition", &UprightLayout::anchoredPosition)
      .Field("sizeDelta", &UprightLayout::sizeDelta)
      .Validate([](const UprightLayout& u, engine::LoadContext& ctx) {
        if (!u.gameObject() || !u.GetComponent<engine::RectTransform>())
          ctx.Error("an UprightLayout lays out the RectTransform of its object, which has none");
      });
}

}  // namespace football
