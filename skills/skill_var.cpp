/*
 * Moves a bounded value, its smoothed display copy and its cooldown clock on by one frame, and
 * reads the record's settings from JSON. Update steps currentValue by mode, lets elapsedValue
 * chase it, then calls SkillReady or CoolDown by comparing the time with nextReadyTime.
 * TriggerCooldown sets that time and clears isEvCooldown, the flag through which SkillReady raises
 * OnCooldown a single time.
 */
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

// The same step that Update takes in autoRegen, only reported and not applied: 100 over 10 seconds
// gives 0.2 for a frame of 0.02 seconds.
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
  // In mode nothing t stays the current value, so the display still follows changes made through
  // the setters.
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
    case SkillVarMode::nothing: break;
  }
  // With dampTime 3.5 and a frame of 0.02 seconds the factor is 0.07: a display at 0 chasing 100
  // shows 7, then 13.51.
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
  // Arms the event for this cooldown. The flag starts out true, so a record that was never
  // triggered raises nothing.
  isEvCooldown = false;
  coolDownTimeLeft = coolDownDuration;
  // Update ends the cooldown by this absolute time; coolDownTimeLeft only feeds the displayed
  // fraction. Triggered at 12 with a duration of 1, it ends in the first Update after 13.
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

namespace {

// The maximum and the three lengths divide the rates and fills: a file must
// make them positive.
auto PositiveField(const char* name, float SkillVar::*member) {
  return [name, member](SkillVar& s, const engine::Json& j, engine::LoadContext& ctx) {
    float v = s.*member;
    // The context may already hold errors from earlier keys, so only a grown count means that this
    // read failed; the member then keeps its former value.
    const std::size_t errorsBefore = ctx.errors().size();
    engine::ReadValue(v, j, ctx);
    if (ctx.errors().size() != errorsBefore) return;
    if (skill_checks::RequirePositive(v, name, ctx)) s.*member = v;
  };
}

}  // namespace

void SkillVar::Reflect(engine::TypeBuilder<SkillVar>& b) {
  b.Custom("maxValue", PositiveField("maxValue", &SkillVar::maxValue), engine::Writes(&SkillVar::maxValue))
      .Custom(
          "currentValue",
          [](SkillVar& s, const engine::Json& j, engine::LoadContext& ctx) {
            // SetCurrentValue would compare with a maxValue perhaps not read yet: 150 listed
            // before a maxValue of 200 would be dropped against the default 100. The deferred
            // check holds s by reference, so the record must stay in place until it runs.
            engine::ReadValue(s.currentValue, j, ctx);
            // Checked once every key of the entry is read, maxValue included.
            ctx.Defer([&s](engine::LoadContext& c) {
              if (s.currentValue >= 0.0f && s.currentValue <= s.maxValue) return;
              c.Error("\"currentValue\" must lie in 0..maxValue (0.." + skill_checks::Num(s.maxValue) + "), it is " +
                      skill_checks::Num(s.currentValue));
            });
          },
          engine::Writes(&SkillVar::currentValue))
      .Custom(
          "CriticalValue",
          [](SkillVar& s, const engine::Json& j, engine::LoadContext& ctx) {
            skill_checks::ReadInRange(s.CriticalValue, j, ctx, 0.0f, 1.0f);
          },
          engine::Writes(&SkillVar::CriticalValue))
      .Custom("coolDownDuration", PositiveField("coolDownDuration", &SkillVar::coolDownDuration),
              engine::Writes(&SkillVar::coolDownDuration))
      .Custom("regenDuration", PositiveField("regenDuration", &SkillVar::regenDuration),
              engine::Writes(&SkillVar::regenDuration))
      .Custom("subtractDuration", PositiveField("subtractDuration", &SkillVar::subtractDuration),
              engine::Writes(&SkillVar::subtractDuration))
      .Field("dampTime", &SkillVar::dampTime)
      .Field("mode", &SkillVar::mode)
      .Field("imageValueFillAmount", &SkillVar::imageValueFillAmount)
      .Field("imageCooldownFillAmout", &SkillVar::imageCooldownFillAmout)
      .Field("panel", &SkillVar::panel);
}

}  // namespace football
