#pragma once
// On-screen sticks and buttons: fingers (in screen fractions) against the
// map's touch layout, giving the buttons held and the axis values they publish.
#include <vector>

#include "platform/input/input.h"
#include "platform/input/input_map.h"

namespace engine {

class TouchControls {
 public:
  explicit TouchControls(const InputMap& map);

  // Screen width over height, so that circles are round on any screen.
  void setAspect(float widthOverHeight) { aspect_ = widthOverHeight > 0.0f ? widthOverHeight : 1.0f; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);

  // Each returns true when a published button went down or up.
  bool FingerDown(long id, Vec2 at);
  bool FingerMove(long id, Vec2 at);
  bool FingerUp(long id);
  bool ReleaseAll();

  // Held by some control publishing the button entry `entry`.
  bool ButtonHeld(int entry) const;
  // The largest deflection among the sticks publishing the axis entry `entry`.
  float Axis(int entry) const;

  const std::vector<TouchControlView>& views() const { return views_; }

 private:
  static constexpr long kNoFinger = -1000000;
  struct Control {
    const TouchStick* stick = nullptr;
    const TouchButton* button = nullptr;
    const TouchRegion* region = nullptr;
    long finger = kNoFinger;
    Vec2 value{0.0f};  // stick output after its dead zone, y up
  };
  // Offset from a control's centre in its radii (x right, y down).
  Vec2 Offset(Vec2 at, Vec2 center, float radius) const;
  void MoveStick(std::size_t i, Vec2 at);
  void Release(std::size_t i);

  const InputMap& map_;
  std::vector<Control> controls_;
  std::vector<TouchControlView> views_;  // parallel to controls_
  float aspect_ = 16.0f / 9.0f;
  bool enabled_ = true;
};

}  // namespace engine
