#pragma once
// Static forms of the game manager's team, controller and selection queries,
// on the match's game manager; a player stands for its own team.
#include <vector>

#include "match/match_types.h"

#include "platform/core/math.h"

namespace engine {
class Transform;
}

namespace football {

class FormationShift;
class PlayerController;
class PlayerInput;

struct GameManagerExtensions {
  static ControllerInputType GetInputType(CampTeam team);
  static ControllerInputType GetInputType(const PlayerController* controller);
  static bool IsIA(CampTeam team);
  static bool IsIA(const PlayerController* controller);
  static bool IsControllerCPU(const PlayerController* controller);
  static bool IsController1(CampTeam team);
  static bool IsController1(const PlayerController* controller);
  static bool IsController2(CampTeam team);
  static bool IsController2(const PlayerController* controller);
  static const PlayerInput* GetInputs(CampTeam team);
  static const PlayerInput* GetInputs(const PlayerController* controller);
  static CampTeam GetTeam(ControllerInputType inputType);
  static GameOptionMode GetSelectionMode(CampTeam team);
  static PlayerController* GetSelectedPlayer(CampTeam team);
  static std::vector<PlayerController*> GetPlayers(CampTeam team);
  static bool IsSelected(const PlayerController* controller);
  static void SelectME(PlayerController* controller);
  // The automatic hand-over of a selected player, a person's or the
  // computer's: once he has waited more than kHandOverSeconds, while he is
  // farther than kHandOverDistance from the ball or not able.
  static constexpr float kHandOverSeconds = 1.5f;
  static constexpr float kHandOverDistance = 3.5f;
  static bool HandOverDue(float waitedSeconds, float ballDistance, bool able) {
    return waitedSeconds > kHandOverSeconds && (ballDistance > kHandOverDistance || !able);
  }

  // Proximity, marking and goal forms.
  static engine::Transform* GetMarcationPosition(const PlayerController* controller, CampPlaceType placeType);
  // The marker exists and lies within `relativeDistance`.
  static bool InMarcation(const PlayerController* controller, CampPlaceType placeType, float relativeDistance);
  // Looks at the attack marker while the controller's team has the ball, else the defense one.
  static bool InMarcation(const PlayerController* controller, float relativeDistance);
  static PlayerController* GetEnemyInMarcation(const PlayerController* controller);
  // The team's FormationShift (on the field positions' object), or none.
  static FormationShift* GetFormationShift();
  // The controller's field spot for the phase: his marker's place, moved with
  // the ball by the FormationShift when there is one; false without a marker.
  static bool GetFieldSpot(const PlayerController* controller, CampPlaceType placeType, engine::Vec3& spot);
  // +1 when the controller's team attacks toward +x, -1 toward -x.
  static float AttackDirection(const PlayerController* controller);
  // Half the width of a goal mouth, in metres, as the match scene builds its goals.
  static constexpr float kGoalHalfWidth = 3.66f;
  static engine::Transform* GetTeamGoalPosition(const PlayerController* controller);
  static engine::Transform* GetEnemyGoalPosition(const PlayerController* controller);
  static PlayerController* GetEnemyNear(const PlayerController* controller);
  static PlayerController* GetPlayerNear(const PlayerController* controller, CampTeam team);
  static PlayerController* GetPlayerNear(const PlayerController* controller);
  static PlayerController* GetTeamPlayerNear(const PlayerController* controller);
  // Able team mates (the controller left out) within maxDistance, order kept.
  static std::vector<PlayerController*> GetPlayersNear(const PlayerController* controller, float maxDistance);
  // Able opponents within maxDistance, order kept.
  static std::vector<PlayerController*> GetEnemysNear(const PlayerController* controller, float maxDistance);
  static bool HasPlayerOk(CampTeam team);
};

}  // namespace football
