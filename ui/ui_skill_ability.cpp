/*
 * Passes icon, fill and colour changes straight to three optional images, and keeps only the
 * starting look, which the Reset methods write back.
 */
#include "ui/ui_skill_ability.h"

#include "platform/assets/reflect.h"
#include "platform/ui/ui_components.h"

namespace football {

// Has to run before the first Set call: an icon or colour changed earlier would be captured here
// as the default, and the Reset methods would then bring that one back.
void UISkillAbility::Awake() {
  if (img_icon) defaultSprite = img_icon->sprite;
  if (img_value) colorValue = img_value->color;
  if (img_cooldown) colorCooldown = img_cooldown->color;
}

void UISkillAbility::SetIcon(std::shared_ptr<engine::Sprite> sprite) {
  if (img_icon) img_icon->sprite = std::move(sprite);
}
void UISkillAbility::ResetIcon() {
  if (img_icon) img_icon->sprite = defaultSprite;
}
// The fill goes to the image as given; no range is enforced here.
void UISkillAbility::SetValue(float v) {
  if (img_value) img_value->fillAmount = v;
}
void UISkillAbility::SetCooldown(float v) {
  if (img_cooldown) img_cooldown->fillAmount = v;
}
void UISkillAbility::SetValueColor(const engine::Vec4& color) {
  if (img_value) img_value->color = color;
}
void UISkillAbility::ResetValueColor() {
  if (img_value) img_value->color = colorValue;
}
void UISkillAbility::SetCooldownColor(const engine::Vec4& color) {
  if (img_cooldown) img_cooldown->color = color;
}
void UISkillAbility::ResetCooldownColor() {
  if (img_cooldown) img_cooldown->color = colorCooldown;
}
// Toggles the image component alone, so fill and colour can still be set while it is disabled.
void UISkillAbility::EnableValue() {
  if (img_value) img_value->setEnabled(true);
}
void UISkillAbility::DisableValue() {
  if (img_value) img_value->setEnabled(false);
}
void UISkillAbility::EnableCooldown() {
  if (img_cooldown) img_cooldown->setEnabled(true);
}
void UISkillAbility::DisableCooldown() {
  if (img_cooldown) img_cooldown->setEnabled(false);
}

// The saved sprite and colours are left out because Awake takes them from these images.
void UISkillAbility::Reflect(engine::TypeBuilder<UISkillAbility>& b) {
  b.Field("img_icon", &UISkillAbility::img_icon)
      .Field("img_cooldown", &UISkillAbility::img_cooldown)
      .Field("img_value", &UISkillAbility::img_value);
}

}  // namespace football
