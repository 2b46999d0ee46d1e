#pragma once
// Questions about a team's controller slot ("is the pass button of team A
// held?") turned into queries of the named inputs "P1_..." and "P2_...".
// A computer-driven slot never reads input: it answers false, 0 or (0, 0).
#include <string>

#include "match/match_types.h"
#include "platform/core/math.h"

namespace football {

class ControllerInput {
 public:
  // "P1_", "P2_", or "" for the computer.
  static std::string ToShortCutInput(ControllerInputType userType);

  static bool GetButton(ControllerInputType userType, ButtomInputType bt);
  static bool GetButton(ControllerInputType userType, const std::string& bt);
  static bool GetButtonDown(ControllerInputType userType, ButtomInputType bt);
  static bool GetButtonDown(ControllerInputType userType, const std::string& bt);
  static bool GetButtonUp(ControllerInputType userType, ButtomInputType bt);
  static bool GetButtonUp(ControllerInputType userType, const std::string& bt);

  // Stick 1 moves the selected player; stick 2 is offered the same way.
  static float GetAxisHorizontal1(ControllerInputType userType);
  static float GetAxisVertical1(ControllerInputType userType);
  static engine::Vec2 GetAxis1(ControllerInputType userType);
  static float GetAxisHorizontal2(ControllerInputType userType);
  static float GetAxisVertical2(ControllerInputType userType);
  static engine::Vec2 GetAxis2(ControllerInputType userType);
};

}  // namespace football
