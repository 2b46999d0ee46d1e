/*
 * Answers button and stick queries for a controller slot by putting the slot's prefix before the
 * input's name and asking the engine's input under the joined name. Every query first passes the
 * IsHuman test, so a slot that is neither Controller1 nor Controller2 gets a neutral answer
 * without a name being looked up. Buttons can be given as an enum value, whose name comes from the
 * enum's name table, or as text; both lead to the same kind of name.
 */
#include "control/controller_input.h"

#include "platform/input/input.h"

namespace football {
namespace {

// A new human slot has to be added here and in ToShortCutInput; with only one of them it would
// stay silent or query names without a prefix.
bool IsHuman(ControllerInputType t) {
  return t == ControllerInputType::Controller1 || t == ControllerInputType::Controller2;
}

// The name is built anew on every query: the queries keep no state.
std::string NameOf(ControllerInputType t, ButtomInputType bt) {
  return ControllerInput::ToShortCutInput(t) + std::string(engine::EnumName(bt));
}

// Controller2 with "Vertical1", for example, reads the axis "P2_Vertical1".
float Axis(ControllerInputType t, const char* axis) {
  return IsHuman(t) ? engine::Input::GetAxis(ControllerInput::ToShortCutInput(t) + axis) : 0.0f;
}

}  // namespace

std::string ControllerInput::ToShortCutInput(ControllerInputType userType) {
  switch (userType) {
    case ControllerInputType::Controller1: return "P1_";
    case ControllerInputType::Controller2: return "P2_";
    default: return "";
  }
}

bool ControllerInput::GetButton(ControllerInputType userType, ButtomInputType bt) {
  return IsHuman(userType) && engine::Input::GetButton(NameOf(userType, bt));
}

// The text is the name without its prefix; passing "P1_" along with it would double the prefix.
bool ControllerInput::GetButton(ControllerInputType userType, const std::string& bt) {
  return IsHuman(userType) && engine::Input::GetButton(ToShortCutInput(userType) + bt);
}

bool ControllerInput::GetButtonDown(ControllerInputType userType, ButtomInputType bt) {
  return IsHuman(userType) && engine::Input::GetButtonDown(NameOf(userType, bt));
}

bool ControllerInput::GetButtonDown(ControllerInputType userType, const std::string& bt) {
  return IsHuman(userType) && engine::Input::GetButtonDown(ToShortCutInput(userType) + bt);
}

bool ControllerInput::GetButtonUp(ControllerInputType userType, ButtomInputType bt) {
  return IsHuman(userType) && engine::Input::GetButtonUp(NameOf(userType, bt));
}

bool ControllerInput::GetButtonUp(ControllerInputType userType, const std::string& bt) {
  return IsHuman(userType) && engine::Input::GetButtonUp(ToShortCutInput(userType) + bt);
}

float ControllerInput::GetAxisHorizontal1(ControllerInputType userType) { return Axis(userType, "Horizontal1"); }
float ControllerInput::GetAxisVertical1(ControllerInputType userType) { return Axis(userType, "Vertical1"); }
float ControllerInput::GetAxisHorizontal2(ControllerInputType userType) { return Axis(userType, "Horizontal2"); }
float ControllerInput::GetAxisVertical2(ControllerInputType userType) { return Axis(userType, "Vertical2"); }

// Both parts are read separately and returned as they are, with no normalising of the pair here.
engine::Vec2 ControllerInput::GetAxis1(ControllerInputType userType) {
  if (!IsHuman(userType)) return engine::Vec2{0.0f};
  return {GetAxisHorizontal1(userType), GetAxisVertical1(userType)};
}

engine::Vec2 ControllerInput::GetAxis2(ControllerInputType userType) {
  if (!IsHuman(userType)) return engine::Vec2{0.0f};
  return {GetAxisHorizontal2(userType), GetAxisVertical2(userType)};
}

}  // namespace football
