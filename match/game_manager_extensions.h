#pragma once
// Static forms of the game manager's team, controller and selection queries,
// on the match's game manager; a player stands for its own team.
#include <vector>

#include "match/match_types.h"

namespace football {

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
};

}  // namespace football
