#pragma once
// One gauge of the ability HUD: the ability's icon, a fill for its value and
// a fill for the rest of its cooldown. The authored icon and colours are
// taken at creation so that the HUD can go back to them.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/sprite.h"

namespace engine {
template <class T>
class TypeBuilder;
class Image;
}  // namespace engine

namespace football {

class UISkillAbility : public engine::Component {
 public:
  engine::Ref<engine::Image> img_icon;
  engine::Ref<engine::Image> img_cooldown;
  engine::Ref<engine::Image> img_value;

  void Awake() override;

  // Each does nothing when its image is not assigned.
  void SetIcon(std::shared_ptr<engine::Sprite> sprite);
  void ResetIcon();
  void SetValue(float v);
  void SetCooldown(float v);
  void SetValueColor(const engine::Vec4& color);
  void ResetValueColor();
  void SetCooldownColor(const engine::Vec4& color);
  void ResetCooldownColor();
  void EnableValue();
  void DisableValue();
  void EnableCooldown();
  void DisableCooldown();

  static void Reflect(engine::TypeBuilder<UISkillAbility>& b);

 private:
  std::shared_ptr<engine::Sprite> defaultSprite;
  engine::Vec4 colorValue{1.0f};
  engine::Vec4 colorCooldown{1.0f};
};

}  // namespace football
