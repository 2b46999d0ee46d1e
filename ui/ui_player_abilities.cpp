/*
 * Fills each team's ability gauges from its selected player's skills on every update.
 * UIPlayerAbilities waits until the game manager is ready, then passes showAIHud to both groups; a
 * group either hides its container or shows it and refreshes stamina and the two actions. Each
 * handler asks anew who has the ball, so skills and icons follow possession, and no match state is
 * kept here between updates.
 */
#include "ui/ui_player_abilities.h"

#include "ball/ball_controller.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "platform/assets/reflect.h"
#include "platform/ui/ui_components.h"
#include "skills/ability.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"
#include "ui/ui_skill_ability.h"

namespace football {
namespace {
const engine::Vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);

// The reset matters as much as the red: the gauge is reused for other skills and players, and
// would otherwise keep the warning colour.
void ShowCritical(UISkillAbility* gauge, const SkillVar& s) {
  if (s.IsCritical())
    gauge->SetValueColor(kRed);
  else
    gauge->ResetValueColor();
}
}  // namespace

ControllerInputType AbilitiesTeamHud::inputType() const { return GameManagerExtensions::GetInputType(team); }

void AbilitiesTeamHud::ActiveHud() {
  if (container) container->gameObject()->SetActive(true);
}

void AbilitiesTeamHud::DesactiveHud() {
  if (container) container->gameObject()->SetActive(false);
}

// The container is shown only once a player is found, so the handlers below can count on a
// non-null player.
void AbilitiesTeamHud::Update(bool showIA) {
  if (!showIA && inputType() == ControllerInputType::ControllerCPU) {
    DesactiveHud();
    return;
  }
  PlayerController* player = GameManagerExtensions::GetSelectedPlayer(team);
  if (!player) {
    DesactiveHud();
    return;
  }
  ActiveHud();
  HandleStamina(player);
  HandleActionOne(player);
  HandleActionTwo(player);
}

// Unlike the action gauges, stamina keeps one skill and swaps only its icon with possession; it
// sets no cooldown.
void AbilitiesTeamHud::HandleStamina(const PlayerController* player) {
  const SkillVar* s = PlayerSkillsExtensions::GetSkill_Stamina(player);
  UISkillAbility* gauge = UIStamina.get();
  if (!s || !gauge) return;
  const Ability* ability = s->ability.get();
  if (ability)
    gauge->SetIcon(BallControllerExtensions::IsMyBall(team) ? ability->icon_withBall : ability->icon_withOutBall);
  // The fill is a fraction of the maximum: 30 out of 120 gives 0.25.
  gauge->SetValue(s->elapsedValue / s->MaxValue());
  ShowCritical(gauge, *s);
}

// A missing skill leaves the gauge as last drawn. The with-ball icon serves in both cases, because
// the caller has already picked the skill by possession.
void AbilitiesTeamHud::ShowAction(UISkillAbility* gauge, const SkillVar* s) {
  if (!s || !gauge) return;
  if (const Ability* ability = s->ability.get()) gauge->SetIcon(ability->icon_withBall);
  gauge->SetValue(s->elapsedValue / s->MaxValue());
  // Time left over the full duration, so the fill shrinks: 2 left of 8 gives 0.25, and 0 when it
  // has run out.
  gauge->SetCooldown(s->coolDownTimeLeft / s->coolDownDuration);
  ShowCritical(gauge, *s);
}

void AbilitiesTeamHud::HandleActionOne(const PlayerController* player) {
  bool hasBall = BallControllerExtensions::IsMyBall(team);
  ShowAction(UIAttack.get(), hasBall ? PlayerSkillsExtensions::GetSkill_BasicKick(player)
                                     : PlayerSkillsExtensions::GetSkill_BasicActionOne(player));
}

void AbilitiesTeamHud::HandleActionTwo(const PlayerController* player) {
  bool hasBall = BallControllerExtensions::IsMyBall(team);
  ShowAction(UIDeffense.get(), hasBall ? PlayerSkillsExtensions::GetSkill_BasicPass(player)
                                       : PlayerSkillsExtensions::GetSkill_BasicActionTwo(player));
}

void AbilitiesTeamHud::Reflect(engine::TypeBuilder<AbilitiesTeamHud>& b) {
  b.Field("team", &AbilitiesTeamHud::team)
      .Field("container", &AbilitiesTeamHud::container)
      .Field("UIStamina", &AbilitiesTeamHud::UIStamina)
      .Field("UIAttack", &AbilitiesTeamHud::UIAttack)
      .Field("UIDeffense", &AbilitiesTeamHud::UIDeffense);
}

void UIPlayerAbilities::DisableAllHuds() {
  abilitiesTeamA.DesactiveHud();
  abilitiesTeamB.DesactiveHud();
}

void UIPlayerAbilities::Update() {
  if (!GameManager::isReady()) return;
  abilitiesTeamA.Update(showAIHud);
  abilitiesTeamB.Update(showAIHud);
}

// Compares controller types, not teams: whatever does not match team A's type gets team B's group.
AbilitiesTeamHud& UIPlayerAbilities::GetTeamHud(const PlayerController* controller) {
  return GameManagerExtensions::GetInputType(controller) == abilitiesTeamA.inputType() ? abilitiesTeamA
                                                                                       : abilitiesTeamB;
}

void UIPlayerAbilities::Reflect(engine::TypeBuilder<UIPlayerAbilities>& b) {
  b.Field("abilitiesTeamA", &UIPlayerAbilities::abilitiesTeamA)
      .Field("abilitiesTeamB", &UIPlayerAbilities::abilitiesTeamB)
      .Field("showAIHud", &UIPlayerAbilities::showAIHud);
}

}  // namespace football
