/*
 * Pairs each enum with a name table: the enums sit inside the namespace, and after it closes one
 * ENGINE_ENUM_NAMES list per enum ties every value to the text of its own identifier. The two
 * halves have to move together, so a value added, renamed or removed above needs the same edit in
 * its list below. The numbers are written out rather than left to counting, so moving a line does
 * not change a value that is already stored.
 */
#pragma once
// The words every part of the match speaks in: teams, sides, marking slots,
// role lines, control, buttons, locomotion, behaviour states, skill modes and
// player classes. Stored as signed 32-bit values; the value names are part of
// the field-position keys and of the named inputs, letter for letter.
#include <cstdint>

#include "platform/assets/enum_names.h"

namespace football {

// None is zero, so a value-initialised team belongs to nobody, and the real teams start at 1. An
// array of two teams therefore can't be indexed with the value directly: MatchStatistics::Heat
// maps Team_B to 1 and everything else, None included, to 0.
enum class CampTeam : std::int32_t { None = 0, Team_A = 1, Team_B = 2 };

// There is no "none" here: a zeroed side reads as left.
enum class CampPlaceSide : std::int32_t { left = 0, right = 1 };

// Eleven slots make a team; the slots after marcation_10 are for larger
// squads (the benchmark's 22 a side), each with field markers of its own.
enum class CampPlaceMarcation : std::int32_t {
  // The values run from 0 to 21 without a gap, so a slot's number equals the number in its name.
  // Slots 0 to 10 are the eleven of a normal team, and 22 a side uses the list up to marcation_21.
  marcation_0 = 0,
  marcation_1 = 1,
  marcation_2 = 2,
  marcation_3 = 3,
  marcation_4 = 4,
  marcation_5 = 5,
  marcation_6 = 6,
  marcation_7 = 7,
  marcation_8 = 8,
  marcation_9 = 9,
  marcation_10 = 10,
  marcation_11 = 11,
  marcation_12 = 12,
  marcation_13 = 13,
  marcation_14 = 14,
  marcation_15 = 15,
  marcation_16 = 16,
  marcation_17 = 17,
  marcation_18 = 18,
  marcation_19 = 19,
  marcation_20 = 20,
  marcation_21 = 21,
};

// defense/attack must stay 0/1: "my team has the ball" turns straight into it.
enum class CampPlaceType : std::int32_t { defense = 0, attack = 1 };

// Not interchangeable with CampPlaceType: attack is 2 here but 1 there, and 1 here is middle, so a
// cast from one to the other picks the wrong role.
enum class CampActionAttribute : std::int32_t { deffender = 0, middle = 1, attack = 2 };

// The spelling "automatric" is also the text in the name table, so data that names this value has
// to spell it the same way.
enum class GameOptionMode : std::int32_t { automatric = 0, manual = 1 };

// A team is human-driven exactly when its value is below ControllerCPU.
enum class ControllerInputType : std::int32_t { Controller1 = 0, Controller2 = 1, ControllerCPU = 2 };

// Zero is a real button, X, so a value-initialised field means X and not "no button". The sixteen
// values are contiguous from 0 to 15.
enum class ButtomInputType : std::int32_t {
  X = 0,
  B = 1,
  A = 2,
  Y = 3,
  RB = 4,
  RT = 5,
  LB = 6,
  LT = 7,
  Stick1 = 8,
  Stick2 = 9,
  Up = 10,
  Right = 11,
  Down = 12,
  Left = 13,
  Back = 14,
  Start = 15,
};

// A zeroed value is normal, not soccer, so soccer movement has to be chosen explicitly.
enum class LocomotionType : std::int32_t { normal = 0, soccer = 1, strafe = 2, air = 3 };

// The values are labels without a ranking: nothing is the zero state, and a larger number does not
// mean a later or more urgent behaviour.
enum class SoccerAIState : std::int32_t {
  nothing = 0,
  goToDefaultPosition = 1,
  followBall = 2,
  marcando = 3,
  findToPass = 4,
  goToGoal = 5,
  drible = 6,
  helpTug = 7,
};

// Zero selects neither automatic mode, so a value-initialised skill variable is left on nothing.
enum class SkillVarMode : std::int32_t { nothing = 0, autoRegen = 1, autoSubtract = 2 };

// As with the sides, there is no neutral value: a zeroed class is assassin.
enum class PlayerClassType : std::int32_t { assassin = 0, warior = 1, guardian = 2 };

}  // namespace football

// The tables stand at global scope, after the namespace has closed, which is why each type and
// value is written with its football:: prefix.
ENGINE_ENUM_NAMES(football::CampTeam, {football::CampTeam::None, "None"}, {football::CampTeam::Team_A, "Team_A"},
                  {football::CampTeam::Team_B, "Team_B"});
ENGINE_ENUM_NAMES(football::CampPlaceSide, {football::CampPlaceSide::left, "left"},
                  {football::CampPlaceSide::right, "right"});
// One entry for each of the 22 slots. A larger squad needs new values in the enum and matching
// entries here.
ENGINE_ENUM_NAMES(football::CampPlaceMarcation, {football::CampPlaceMarcation::marcation_0, "marcation_0"},
                  {football::CampPlaceMarcation::marcation_1, "marcation_1"},
                  {football::CampPlaceMarcation::marcation_2, "marcation_2"},
                  {football::CampPlaceMarcation::marcation_3, "marcation_3"},
                  {football::CampPlaceMarcation::marcation_4, "marcation_4"},
                  {football::CampPlaceMarcation::marcation_5, "marcation_5"},
                  {football::CampPlaceMarcation::marcation_6, "marcation_6"},
                  {football::CampPlaceMarcation::marcation_7, "marcation_7"},
                  {football::CampPlaceMarcation::marcation_8, "marcation_8"},
                  {football::CampPlaceMarcation::marcation_9, "marcation_9"},
                  {football::CampPlaceMarcation::marcation_10, "marcation_10"},
                  {football::CampPlaceMarcation::marcation_11, "marcation_11"},
                  {football::CampPlaceMarcation::marcation_12, "marcation_12"},
                  {football::CampPlaceMarcation::marcation_13, "marcation_13"},
                  {football::CampPlaceMarcation::marcation_14, "marcation_14"},
                  {football::CampPlaceMarcation::marcation_15, "marcation_15"},
                  {football::CampPlaceMarcation::marcation_16, "marcation_16"},
                  {football::CampPlaceMarcation::marcation_17, "marcation_17"},
                  {football::CampPlaceMarcation::marcation_18, "marcation_18"},
                  {football::CampPlaceMarcation::marcation_19, "marcation_19"},
                  {football::CampPlaceMarcation::marcation_20, "marcation_20"},
                  {football::CampPlaceMarcation::marcation_21, "marcation_21"});
// "attack" is also a name in the CampActionAttribute table, so the text alone does not tell which
// enum it belongs to; the type must be known when it is read.
ENGINE_ENUM_NAMES(football::CampPlaceType, {football::CampPlaceType::defense, "defense"},
                  {football::CampPlaceType::attack, "attack"});
ENGINE_ENUM_NAMES(football::CampActionAttribute, {football::CampActionAttribute::deffender, "deffender"},
                  {football::CampActionAttribute::middle, "middle"}, {football::CampActionAttribute::attack, "attack"});
ENGINE_ENUM_NAMES(football::GameOptionMode, {football::GameOptionMode::automatric, "automatric"},
                  {football::GameOptionMode::manual, "manual"});
// The order of these values carries meaning: a new human controller has to be numbered below
// ControllerCPU, or the test for a human-driven team fails for it.
ENGINE_ENUM_NAMES(football::ControllerInputType, {football::ControllerInputType::Controller1, "Controller1"},
                  {football::ControllerInputType::Controller2, "Controller2"},
                  {football::ControllerInputType::ControllerCPU, "ControllerCPU"});
// The texts are the bare identifiers, without the enum's name in front, since named inputs are
// matched to them letter for letter.
ENGINE_ENUM_NAMES(football::ButtomInputType, {football::ButtomInputType::X, "X"}, {football::ButtomInputType::B, "B"},
                  {football::ButtomInputType::A, "A"}, {football::ButtomInputType::Y, "Y"},
                  {football::ButtomInputType::RB, "RB"}, {football::ButtomInputType::RT, "RT"},
                  {football::ButtomInputType::LB, "LB"}, {football::ButtomInputType::LT, "LT"},
                  {football::ButtomInputType::Stick1, "Stick1"}, {football::ButtomInputType::Stick2, "Stick2"},
                  {football::ButtomInputType::Up, "Up"}, {football::ButtomInputType::Right, "Right"},
                  {football::ButtomInputType::Down, "Down"}, {football::ButtomInputType::Left, "Left"},
                  {football::ButtomInputType::Back, "Back"}, {football::ButtomInputType::Start, "Start"});
ENGINE_ENUM_NAMES(football::LocomotionType, {football::LocomotionType::normal, "normal"},
                  {football::LocomotionType::soccer, "soccer"}, {football::LocomotionType::strafe, "strafe"},
                  {football::LocomotionType::air, "air"});
ENGINE_ENUM_NAMES(football::SoccerAIState, {football::SoccerAIState::nothing, "nothing"},
                  {football::SoccerAIState::goToDefaultPosition, "goToDefaultPosition"},
                  {football::SoccerAIState::followBall, "followBall"}, {football::SoccerAIState::marcando, "marcando"},
                  {football::SoccerAIState::findToPass, "findToPass"}, {football::SoccerAIState::goToGoal, "goToGoal"},
                  {football::SoccerAIState::drible, "drible"}, {football::SoccerAIState::helpTug, "helpTug"});
ENGINE_ENUM_NAMES(football::SkillVarMode, {football::SkillVarMode::nothing, "nothing"},
                  {football::SkillVarMode::autoRegen, "autoRegen"},
                  {football::SkillVarMode::autoSubtract, "autoSubtract"});
ENGINE_ENUM_NAMES(football::PlayerClassType, {football::PlayerClassType::assassin, "assassin"},
                  {football::PlayerClassType::warior, "warior"}, {football::PlayerClassType::guardian, "guardian"});
