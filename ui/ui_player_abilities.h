#pragma once
// The ability HUD: for each team, three gauges of its selected player
// (stamina, an attack and a defence ability). With the ball the attack and
// defence gauges show the basic kick and pass, without it the two special
// actions. It only reads the match; it changes nothing in it.
#include "match/match_types.h"
#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
class RectTransform;
}  // namespace engine

namespace football {

class PlayerController;
class SkillVar;
class UISkillAbility;

// One team's group of gauges, stored with the scene.
class AbilitiesTeamHud {
 public:
  CampTeam team = CampTeam::None;
  engine::Ref<engine::RectTransform> container;
  engine::Ref<UISkillAbility> UIStamina;
  engine::Ref<UISkillAbility> UIAttack;
  engine::Ref<UISkillAbility> UIDeffense;

  // The controller type of `team`.
  ControllerInputType inputType() const;

  // Shows the team's selected player, or hides the group (a computer team
  // unless `showIA`, or nobody selected).
  void Update(bool showIA);
  void ActiveHud();
  void DesactiveHud();
  void HandleStamina(const PlayerController* player);
  void HandleActionOne(const PlayerController* player);
  void HandleActionTwo(const PlayerController* player);

  static constexpr const char* kTypeName = "AbilitiesTeamHud";
  static void Reflect(engine::TypeBuilder<AbilitiesTeamHud>& b);

 private:
  // Icon, fills and colour of an action gauge.
  static void ShowAction(UISkillAbility* gauge, const SkillVar* skill);
};

class UIPlayerAbilities : public engine::Component {
 public:
  bool showAIHud = false;

  void OnEnable() override { DisableAllHuds(); }
  void OnDisable() override { DisableAllHuds(); }
  void Update() override;

  void DisableAllHuds();
  // The group whose team is driven like the player's team.
  AbilitiesTeamHud& GetTeamHud(const PlayerController* controller);

  AbilitiesTeamHud& teamA() { return abilitiesTeamA; }
  AbilitiesTeamHud& teamB() { return abilitiesTeamB; }

  static void Reflect(engine::TypeBuilder<UIPlayerAbilities>& b);

 private:
  AbilitiesTeamHud abilitiesTeamA;
  AbilitiesTeamHud abilitiesTeamB;
};

}  // namespace football
