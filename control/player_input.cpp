/*
 * Exposes the private button assignments to reflection under their member names, so that data can
 * replace the gamepad defaults. The strings are the keys, so renaming one cuts it off from
 * existing data.
 */
#include "control/player_input.h"

#include "platform/assets/reflect.h"

namespace football {

void PlayerInput::Reflect(engine::TypeBuilder<PlayerInput>& b) {
  b.Field("InputSkillAttack", &PlayerInput::InputSkillAttack)
      .Field("InputSkillDefense", &PlayerInput::InputSkillDefense)
      .Field("InputPass", &PlayerInput::InputPass)
      .Field("InputKick", &PlayerInput::InputKick)
      .Field("InputStamina", &PlayerInput::InputStamina)
      .Field("InputStrafe", &PlayerInput::InputStrafe)
      .Field("InputSelection", &PlayerInput::InputSelection)
      .Field("InputJump", &PlayerInput::InputJump);
}

}  // namespace football
