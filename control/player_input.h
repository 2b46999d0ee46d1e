#pragma once
// A team's assignment of gamepad buttons to game actions; one per team,
// held by the team's record in the game manager.
#include "match/match_types.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class PlayerInput {
 public:
  ButtomInputType Input_SkillAttack() const { return InputSkillAttack; }
  ButtomInputType Input_SkillDefense() const { return InputSkillDefense; }
  ButtomInputType Input_Pass() const { return InputPass; }
  ButtomInputType Input_Kick() const { return InputKick; }
  ButtomInputType Input_Stamina() const { return InputStamina; }
  ButtomInputType Input_Strafe() const { return InputStrafe; }
  ButtomInputType Input_Selection() const { return InputSelection; }
  ButtomInputType Input_Jump() const { return InputJump; }

  static constexpr const char* kTypeName = "PlayerInput";
  static void Reflect(engine::TypeBuilder<PlayerInput>& b);

 private:
  // Defaults that suit a gamepad; each team's record may assign others.
  ButtomInputType InputSkillAttack = ButtomInputType::Y;
  ButtomInputType InputSkillDefense = ButtomInputType::X;
  ButtomInputType InputPass = ButtomInputType::A;
  ButtomInputType InputKick = ButtomInputType::B;
  ButtomInputType InputStamina = ButtomInputType::RT;
  ButtomInputType InputStrafe = ButtomInputType::LT;
  ButtomInputType InputSelection = ButtomInputType::LB;
  ButtomInputType InputJump = ButtomInputType::RB;
};

}  // namespace football
