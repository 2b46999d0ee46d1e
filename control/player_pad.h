#pragma once
// A pad of one player's own: while this component is enabled the player is
// driven by hand from it (his manual controller, his holds in a tug of war),
// whoever drives the rest of his team, and he never hands his selection on.
// Whoever owns the pad (a learning agent driving every player of a team)
// writes the frame's stick and buttons before the frame, as a person's
// controller slot would give them.
#include <array>
#include <cstddef>

#include "match/match_types.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class PlayerController;

class PlayerPad : public engine::Component {
 public:
  static constexpr std::size_t kButtons = 16;  // every ButtomInputType

  // Stick 1 (x right, y up, -1..1), as a person's stick: relative to the
  // main camera (ControllerLocomotion::GetDirectionAxis).
  engine::Vec2 stick{0.0f};

  // The buttons held for the coming frame (by ButtomInputType value); the
  // presses and releases are the changes since the frame before.
  void SetFrame(engine::Vec2 stickNow, const std::array<bool, kButtons>& held);

  bool Held(ButtomInputType b) const { return held_[Index(b)]; }
  bool Pressed(ButtomInputType b) const { return held_[Index(b)] && !before_[Index(b)]; }
  bool Released(ButtomInputType b) const { return !held_[Index(b)] && before_[Index(b)]; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<PlayerPad>& b);

 private:
  static std::size_t Index(ButtomInputType b) { return static_cast<std::size_t>(b) % kButtons; }
  engine::Ref<PlayerController> player_;
  std::array<bool, kButtons> held_{};
  std::array<bool, kButtons> before_{};
};

}  // namespace football
