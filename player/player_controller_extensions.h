#pragma once
// Per-player shortcuts: team, role line, marking slot and sibling components.
#include "match/match_types.h"
#include "platform/core/math.h"

namespace engine {
class GameObject;
}

namespace football {

class AIController;
class PlayerAnimatorEvents;
class PlayerController;
class PlayerSkills;
class TugOfWar;

struct PlayerControllerExtensions {
  // From the player's PlayerTeam, which every player carries.
  static CampTeam GetCampTeam(const PlayerController* player);
  static CampActionAttribute GetCampAction(const PlayerController* player);
  static CampPlaceMarcation GetPlaceMarcation(const PlayerController* player);
  // The player keeps goal: he holds his team's first marking slot.
  static bool IsGoalkeeper(const PlayerController* player);
  // The computer keeps goal with him: his AIController plays the keeper's
  // behaviour and drives him now (a person's selected keeper does not).
  static bool KeepsGoal(const PlayerController* player);
  // Sibling components, or none.
  static AIController* GetAiControlelr(const PlayerController* player);
  static PlayerAnimatorEvents* GetAnimatorEvents(const PlayerController* player);
  static TugOfWar* GetTugOfWar(const PlayerController* player);
  static PlayerSkills* GetProfile(const PlayerController* player);
  // Both players have the same team.
  static bool IsMyTeaM(const PlayerController* player, const PlayerController* other);
  // +1 when `position` lies to the player's right, -1 to its left, 0 straight
  // ahead or behind.
  static float LeftRightDir(const PlayerController* player, const engine::Vec3& position);
  // The player faces the target within about 25.8 degrees (height counts).
  static bool IsLookAt(const PlayerController* player, const engine::Vec3& to);
  static bool IsLookAt(const PlayerController* player, const engine::GameObject& to);
  static bool IsLookAt(const PlayerController* player, const PlayerController* to);
};

}  // namespace football
