#pragma once
// Lays a UI item out anew on an upright screen (taller than wide: a phone
// held upright), where the wide screens' rows of items do not fit across:
// the placement given here stands in for the authored one while the screen
// is upright, and the authored one comes back when it is wide again.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
class RectTransform;
}  // namespace engine

namespace football {

class UprightLayout : public engine::Component {
 public:
  engine::Vec2 anchorMin{0.5f, 0.5f};
  engine::Vec2 anchorMax{0.5f, 0.5f};
  engine::Vec2 pivot{0.5f, 0.5f};
  engine::Vec2 anchoredPosition{0.0f, 0.0f};
  engine::Vec2 sizeDelta{100.0f, 100.0f};

  void Awake() override;
  void Update() override { Apply(); }

  static bool ScreenIsUpright();
  static void Reflect(engine::TypeBuilder<UprightLayout>& b);

 private:
  void Apply();
  struct Placement {
    engine::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  static Placement Of(const engine::RectTransform& rt);
  static void Put(engine::RectTransform& rt, const Placement& p);
  Placement wide_{};
  int applied_ = -1;  // 0 wide, 1 upright, -1 not yet
};

}  // namespace football
