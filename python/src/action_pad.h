#pragma once
// An agent's actions turned into what a person's pad would give the game,
// frame by frame: the stick and the held buttons.
//
// Discrete actions: directions, sprint and strafe are sticky (they hold until
// another action changes them); a pass, a shot or a slide is a tap, pressed
// on the first frame after the action and released on the next, which is
// what the game's manual controller needs to aim and play it. A tap asked
// for while the last one is still being released is pressed right after.
// Raw actions: the stick and the buttons as given, held for the whole step.
//
// The stick is in the agent's own frame (x toward the opponents' goal, y to
// the left of that, "top" on the minimap); the caller turns it into the
// game's stick, which is relative to the match camera.
#include <array>
#include <cstdint>
#include <string_view>

#include "match/match_types.h"
#include "platform/core/math.h"

namespace football {
class PlayerInput;
}

namespace agentenv {

// The discrete actions, in their documented order.
enum Action : int {
  kIdle = 0,
  kLeft,
  kTopLeft,
  kTop,
  kTopRight,
  kRight,
  kBottomRight,
  kBottom,
  kBottomLeft,
  kStopMoving,
  kShortPass,
  kShot,
  kSprint,
  kReleaseSprint,
  kSlide,
  kStrafe,
  kReleaseStrafe,
  kComputer,
  kActionCount
};
std::string_view ActionName(int action);

// Raw actions: stick x, stick y, then the buttons X B A Y RB RT LB LT Stick1
// Stick2 Up Right Down Left (ButtomInputType 0 to 13; Back and Start, which
// pause the match, are left out). A button is held above 0.5.
inline constexpr int kRawButtons = 14;
inline constexpr int kRawSize = 2 + kRawButtons;

inline constexpr std::size_t kPadButtons = 16;  // every ButtomInputType

struct PadFrame {
  engine::Vec2 stick{0.0f};  // the agent's frame
  std::array<bool, kPadButtons> held{};
};

class ActionPad {
 public:
  // A discrete action for the coming step. `ownsBall`: the player it drives
  // has the ball now (a slide is only tried without it). The buttons are the
  // team's assignment.
  void Discrete(int action, bool ownsBall, const football::PlayerInput& buttons);
  // A raw action (kRawSize values, checked by the caller).
  void Raw(const float* values);
  // What the pad gives the coming frame; taps move on by a frame.
  PadFrame NextFrame();
  // Nothing held, no tap under way.
  void Clear() { *this = ActionPad(); }

 private:
  enum class Tap : std::uint8_t { none, press, release, releaseThenPress };
  void StartTap(football::ButtomInputType b);
  static std::size_t Index(football::ButtomInputType b) { return static_cast<std::size_t>(b) % kPadButtons; }

  engine::Vec2 stick_{0.0f};
  bool sprint_ = false;
  bool strafe_ = false;
  football::ButtomInputType sprintButton_ = football::ButtomInputType::RT;
  football::ButtomInputType strafeButton_ = football::ButtomInputType::LT;
  std::array<bool, kPadButtons> raw_{};  // a raw action's buttons
  std::array<Tap, kPadButtons> taps_{};
};

}  // namespace agentenv
