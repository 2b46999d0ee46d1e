/*
 * Holds the pad's state between an agent's actions. Discrete or Raw changes it once per action;
 * NextFrame, called once per game frame, reads it and moves the taps on. Each frame is layered:
 * raw buttons first, then sticky sprint and strafe, then taps, which have the last word on their
 * button.
 */
#include "action_pad.h"

#include <cmath>

#include "control/player_input.h"

namespace agentenv {
namespace {

using football::ButtomInputType;

// Indexed by action number, so the order must match the Action enum.
constexpr std::string_view kNames[kActionCount] = {
    "idle",         "left",           "top_left",    "top",         "top_right",      "right",
    "bottom_right", "bottom",         "bottom_left", "stop_moving", "short_pass",     "shot",
    "sprint",       "release_sprint", "slide",       "strafe",      "release_strafe", "computer",
};

// The eight directions, from "left" round by "top" (the agent's frame).
engine::Vec2 DirectionOf(int action) {
  // One over the square root of two, giving diagonals the same length of 1 as the straight
  // directions.
  constexpr float d = 0.70710678f;
  static const engine::Vec2 kDirections[8] = {{-1.0f, 0.0f}, {-d, d}, {0.0f, 1.0f},  {d, d},
                                              {1.0f, 0.0f},  {d, -d}, {0.0f, -1.0f}, {-d, -d}};
  // Valid only from kLeft to kBottomLeft: kTop is 3, less kLeft gives entry 2, (0, 1).
  return kDirections[action - kLeft];
}

}  // namespace

std::string_view ActionName(int action) {
  return action >= 0 && action < kActionCount ? kNames[action] : std::string_view();
}

// A tap already waiting to be pressed absorbs another: two passes asked for before the next frame
// give one press.
void ActionPad::StartTap(ButtomInputType b) {
  Tap& t = taps_[Index(b)];
  if (t == Tap::none)
    t = Tap::press;
  else if (t == Tap::release)
    t = Tap::releaseThenPress;
}

void ActionPad::Discrete(int action, bool ownsBall, const football::PlayerInput& buttons) {
  // Buttons of an earlier raw action must not stay held under a discrete one; the stick, sprint,
  // strafe and taps carry over.
  raw_ = {};
  sprintButton_ = buttons.Input_Stamina();
  strafeButton_ = buttons.Input_Strafe();
  if (action >= kLeft && action <= kBottomLeft) {
    stick_ = DirectionOf(action);
    return;
  }
  switch (action) {
    case kStopMoving: stick_ = engine::Vec2(0.0f); break;
    case kShortPass: StartTap(buttons.Input_Pass()); break;
    case kShot: StartTap(buttons.Input_Kick()); break;
    case kSprint: sprint_ = true; break;
    case kReleaseSprint: sprint_ = false; break;
    // The pass button without the ball; with it, it would pass.
    case kSlide:
      if (!ownsBall) StartTap(buttons.Input_Pass());
      break;
    case kStrafe: strafe_ = true; break;
    case kReleaseStrafe: strafe_ = false; break;
    default: break;  // idle; the computer's action is the caller's
  }
}

// Replaces all discrete state, so a sticky sprint or half-finished tap can't mix with the given
// buttons.
void ActionPad::Raw(const float* values) {
  stick_ = engine::Vec2(values[0], values[1]);
  sprint_ = strafe_ = false;
  taps_ = {};
  for (int i = 0; i < kRawButtons; ++i) raw_[static_cast<std::size_t>(i)] = values[2 + i] > 0.5f;
}

PadFrame ActionPad::NextFrame() {
  PadFrame f;
  f.stick = stick_;
  f.held = raw_;
  if (sprint_) f.held[Index(sprintButton_)] = true;
  if (strafe_) f.held[Index(strafeButton_)] = true;
  for (std::size_t i = 0; i < kPadButtons; ++i) {
    switch (taps_[i]) {
      case Tap::none: break;
      case Tap::press:
        f.held[i] = true;
        taps_[i] = Tap::release;
        break;
      case Tap::release:
        // Overrides a sticky hold on the same button, so the release really shows for this frame.
        f.held[i] = false;
        taps_[i] = Tap::none;
        break;
      // Asked for again after its first pressed frame, a button reads held, up, held, up over four
      // frames.
      case Tap::releaseThenPress:
        f.held[i] = false;
        taps_[i] = Tap::press;
        break;
    }
  }
  return f;
}

}  // namespace agentenv
