/*
 * Keeps the last two frames of buttons, so a press or release is a difference between two SetFrame
 * calls, and hands the pad to its player while enabled.
 */
#include "control/player_pad.h"

#include "platform/assets/reflect.h"
#include "player/player_controller.h"

namespace football {

void PlayerPad::SetFrame(engine::Vec2 stickNow, const std::array<bool, kButtons>& held) {
  stick = stickNow;
  before_ = held_;
  held_ = held;
}

void PlayerPad::Awake() { player_ = GetComponent<PlayerController>(); }

void PlayerPad::OnEnable() {
  // A pad taken up again starts with nothing held.
  held_ = {};
  before_ = {};
  stick = engine::Vec2(0.0f);
  if (player_) player_->SetPad(this);
}

void PlayerPad::OnDisable() {
  // Another pad may have replaced this one at the player; that one must stay.
  if (player_ && player_->Pad() == this) player_->SetPad(nullptr);
}

void PlayerPad::Reflect(engine::TypeBuilder<PlayerPad>& /*b*/) {}

}  // namespace football
