#include "skills/skill_var.h"

#include <algorithm>

#include "platform/assets/reflect.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/ui/ui_components.h"
#include "skills/ability.h"
#include "skills/field_checks.h"

namespace football {

using engine::Time;

float SkillVar::ValuePerRegenDuration() const { return maxValue / regenDuration * Time::deltaTime(); }

void SkillVar::SetCurrentValue(float v) {
  if (v < 0.0f) return;
  if (v <= maxValue) currentValue = v;
}

void SkillVar::SetMaxValue(float v) {
  if (v < 0.0f) return;
  maxValue = v;
  if (currentValue > v) currentValue = v;
}

void SkillVar::AddCurrentValue(float v) {
  if (v <= 0.0f) return;
  currentValue = std::min(currentValue + v, maxValue);
}

void SkillVar::SubCurrentValue(float v) { currentValue = std::max(currentValue - v, 0.0f); }

void SkillVar::Update() {
  const float dt = Time::deltaTime();
  float t = currentValue;
  switch (mode) {
    case SkillVarMode::autoRegen:
      t = std::min(currentValue + dt * (maxValue / regenDuration), maxValue);
      currentValue = t;
      break;
    case SkillVarMode::autoSubtract:
      t = std::max(currentValue - dt * (maxValue / subtractDuration), 0.0f);
      currentValue = t;
      break;
    case SkillVarMode::nothing:
      break;
  }
  elapsedValue = engine::math::Lerp(elapsedValue, t, dampTime * dt);
  if (imageValueFillAmount) imageValueFillAmount->fillAmount = elapsedValue / maxValue;
  if (Time::time() > nextReadyTime)
    SkillReady();
  else
    CoolDown();
}

void SkillVar::TriggerCooldown() {
  if (!isReady) return;
  isReady = false;
  isEvCooldown = false;
  coolDownTimeLeft = coolDownDuration;
  nextReadyTime = Time::time() + coolDownDuration;
  if (imageCooldownFillAmout) imageCooldownFillAmout->setEnabled(true);
}

void SkillVar::SkillReady() {
  coolDownTimeLeft = 0.0f;
  isReady = true;
  if (imageCooldownFillAmout) imageCooldownFillAmout->setEnabled(false);
  if (!isEvCooldown) {
    OnCooldown.Raise();
    isEvCooldown = true;
  }
}

void SkillVar::CoolDown() {
  isReady = false;
  coolDownTimeLeft -= Time::deltaTime();
  if (imageCooldownFillAmout) {
    imageCooldownFillAmout->setEnabled(true);
    imageCooldownFillAmout->fillAmount = coolDownTimeLeft / coolDownDuration;
  }
}

using skill_checks::Num;
using skill_checks::RequirePositive;

void SkillVar::Reflect(engine::TypeBuilder<SkillVar>& b) {
  b.Field("maxValue", &SkillVar::maxValue)
      .Field("currentValue", &SkillVar::currentValue)
      .Custom("CriticalValue",
              [](SkillVar& s, const engine::Json& j, engine::LoadContext& ctx) {
                skill_checks::ReadInRange(s.CriticalValue, j, ctx, 0.0f, 1.0f);
              })
      .Field("coolDownDuration", &SkillVar::coolDownDuration)
      .Field("regenDuration", &SkillVar::regenDuration)
      .Field("subtractDuration", &SkillVar::subtractDuration)
      .Field("dampTime", &SkillVar::dampTime)
      .Field("mode", &SkillVar::mode)
      .Field("imageValueFillAmount", &SkillVar::imageValueFillAmount)
      .Field("imageCooldownFillAmout", &SkillVar::imageCooldownFillAmout)
      .Field("panel", &SkillVar::panel)
      .Check([](SkillVar& s, const engine::Json&, engine::LoadContext& ctx) {
        RequirePositive(s.maxValue, "maxValue", ctx);
        RequirePositive(s.coolDownDuration, "coolDownDuration", ctx);
        RequirePositive(s.regenDuration, "regenDuration", ctx);
        RequirePositive(s.subtractDuration, "subtractDuration", ctx);
        if (s.currentValue < 0.0f || s.currentValue > s.maxValue) {
          auto g = ctx.Push("currentValue");
          ctx.Error("\"currentValue\" must lie in 0..maxValue (0.." + Num(s.maxValue) + "), it is " +
                    Num(s.currentValue));
        }
      });
}

}  // namespace football
