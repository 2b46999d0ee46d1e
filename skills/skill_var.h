#pragma once
// The bounded value behind every gauge and action limit of a player: it
// regenerates or drains by itself, shows a smoothed copy of itself, cools down
// after use and tells its subscribers once when it is ready again.
//
// A plain record owned by a component, which calls Update() once per frame.
// Templates live in ability assets; players work on their own Clone().
#include "match/match_types.h"
#include "platform/core/events.h"
#include "platform/core/object.h"

namespace engine {
template <class T>
class TypeBuilder;
class Image;
class RectTransform;
}  // namespace engine

namespace football {

class Ability;

class SkillVar {
 public:
  using EventCallback = engine::Delegate<void()>;

  // Subscribers told once when a cooldown has ended (raised from Update).
  engine::EventList<void()> OnCooldown;
  // The ability asset this record was cloned from (set by Ability::Initialzie).
  engine::Ref<Ability> ability;

 private:
  float maxValue = 100.0f;
  float currentValue = 0.0f;

 public:
  // Critical threshold as a fraction of maxValue (0..1).
  float CriticalValue = 0.0f;
  float coolDownDuration = 1.0f;
  // Seconds for a full regeneration (autoRegen) or a full drain (autoSubtract).
  float regenDuration = 10.0f;
  float subtractDuration = 5.0f;
  // Rate of the displayed value's chase of the real one, per second.
  float dampTime = 3.5f;
  SkillVarMode mode = SkillVarMode::nothing;
  engine::Ref<engine::Image> imageValueFillAmount;
  engine::Ref<engine::Image> imageCooldownFillAmout;
  engine::Ref<engine::RectTransform> panel;

  // Runtime state, never read from files.
  float elapsedValue = 0.0f;
  float coolDownTimeLeft = 0.0f;
  float nextReadyTime = 0.0f;
  bool isReady = true;
  bool isEvCooldown = true;
  bool toggle = false;

  float MaxValue() const { return maxValue; }
  float CurrentValue() const { return currentValue; }
  float ElapsedValue() const { return elapsedValue; }
  // Displayed fraction, 0..1.
  float FillAmounValue() const { return elapsedValue / maxValue; }
  // Remaining part of the cooldown: 1 right after a trigger, falling to 0.
  float FillAmountCooldown() const { return coolDownTimeLeft / coolDownDuration; }
  // What one frame of regeneration adds at the current frame time.
  float ValuePerRegenDuration() const;
  bool IsReady() const { return isReady; }
  bool IsMax() const { return currentValue == maxValue; }
  bool IsMin() const { return currentValue <= 0.0f; }
  bool IsCritical() const { return currentValue < maxValue * CriticalValue; }
  bool isToggle() const { return toggle; }

  // Ignores negative values and values above maxValue.
  void SetCurrentValue(float v);
  // Ignores negative values; lowers the value to a smaller maximum.
  void SetMaxValue(float v);
  // Ignores values at most 0; stops at maxValue.
  void AddCurrentValue(float v);
  // Stops at 0.
  void SubCurrentValue(float v);
  void SetCoolDownImagemask(engine::Ref<engine::Image> image) { imageCooldownFillAmout = image; }
  void SetToggle() { toggle = true; }
  void ResetTogle() { toggle = false; }

  // Value step, displayed value, gauge, then the cooldown.
  void Update();
  // Starts a cooldown when ready; a running one is never restarted.
  void TriggerCooldown();
  // Ends the cooldown; raises OnCooldown once for the cooldown that ended.
  void SkillReady();
  // Advances a running cooldown by one frame.
  void CoolDown();

  // Field-by-field copy: the same ability, images and panel, and the
  // subscribers as they are now (later subscriptions stay apart).
  SkillVar Clone() const { return *this; }

  static constexpr const char* kTypeName = "SkillVar";
  static void Reflect(engine::TypeBuilder<SkillVar>& b);
};

}  // namespace football
