/*
 * Matches fingers to the map's on-screen sticks and buttons and keeps, for each control, the
 * finger holding it and a view for drawing. FingerDown claims a control, FingerMove steers a
 * claimed stick, and FingerUp or ReleaseAll frees it; ButtonHeld and Axis then answer from the
 * claimed controls. controls_ and views_ share one index, so they must grow together.
 */
#include "platform/input/touch_controls.h"

#include <cmath>

namespace engine {

TouchControls::TouchControls(const InputMap& map) : map_(map) {
  const auto& regions = map_.touch().regions;
  for (std::size_t r = 0; r < regions.size(); ++r) {
    for (const auto& s : regions[r].sticks) {
      // Points into the map's own layout, so the map must outlive this object and its regions must
      // stay in place.
      controls_.push_back({&s, nullptr, &regions[r]});
      TouchControlView v;
      v.kind = TouchControlView::Kind::Stick;
      v.region = static_cast<int>(r);
      v.label = s.label;
      v.center = v.restCenter = s.center;
      v.radius = s.radius;
      views_.push_back(v);
    }
    for (const auto& b : regions[r].buttons) {
      controls_.push_back({nullptr, &b, &regions[r]});
      TouchControlView v;
      v.kind = TouchControlView::Kind::Button;
      v.region = static_cast<int>(r);
      v.label = b.label;
      v.center = v.restCenter = b.center;
      v.radius = b.radius;
      views_.push_back(v);
    }
  }
}

void TouchControls::setEnabled(bool enabled) {
  if (!enabled) ReleaseAll();
  enabled_ = enabled;
}

Vec2 TouchControls::Offset(Vec2 at, Vec2 center, float radius) const {
  // Scaling x by the aspect measures both directions in screen heights: at 16:9, 0.1 across counts
  // as 0.178, which is 0.89 of a 0.2 radius.
  return Vec2{(at.x - center.x) * aspect_, at.y - center.y} / radius;
}

bool TouchControls::FingerDown(long id, Vec2 at) {
  if (!enabled_) return false;
  FingerUp(id);  // a finger id reused without its lift
  // Buttons first: they sit inside the stick regions.
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (!controls_[i].button) continue;
    if (glm::length(Offset(at, views_[i].center, views_[i].radius)) > 1.0f) continue;
    // Read before the claim: if another control already holds the same entry, nothing published
    // changes.
    bool wasHeld = ButtonHeld(controls_[i].button->name);
    controls_[i].finger = id;
    views_[i].pressed = true;
    return !wasHeld;
  }
  // Else the nearest free stick of the region the finger landed in.
  std::size_t best = controls_.size();
  float bestDist = 0.0f;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const Control& c = controls_[i];
    if (!c.stick || c.finger != kNoFinger) continue;
    const Vec4& r = c.region->rect;
    if (at.x < r.x || at.y < r.y || at.x > r.x + r.z || at.y > r.y + r.w) continue;
    // A radius of 1 leaves the distance in screen heights, comparable between sticks of different
    // sizes.
    float d = glm::length(Offset(at, c.stick->center, 1.0f));
    if (best == controls_.size() || d < bestDist) {
      best = i;
      bestDist = d;
    }
  }
  if (best == controls_.size()) return false;
  controls_[best].finger = id;
  views_[best].pressed = true;
  // Landing outside the circle puts the stick under the finger.
  if (bestDist > controls_[best].stick->radius) views_[best].center = at;
  // A stick just moved under the finger starts at zero; one touched off-centre deflects at once.
  MoveStick(best, at);
  return false;
}

bool TouchControls::FingerMove(long id, Vec2 at) {
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].finger == id && controls_[i].stick) MoveStick(i, at);
  return false;  // buttons stay held until the finger lifts
}

void TouchControls::MoveStick(std::size_t i, Vec2 at) {
  Control& c = controls_[i];
  TouchControlView& v = views_[i];
  Vec2 d = Offset(at, v.center, c.stick->radius);
  d.y = -d.y;  // published y is up
  float len = glm::length(d);
  if (len > 1.0f) {
    d /= len;
    len = 1.0f;
  }
  // The knob shows the finger's position before the dead zone is applied.
  v.knob = d;
  float dz = c.stick->deadZone;
  // Rescales so output starts at zero on the dead zone's edge: with 0.2, a length of 0.6 gives 0.4
  // / 0.8 = 0.5, and 1 stays 1.
  c.value = len <= dz ? Vec2{0.0f} : d * ((len - dz) / (1.0f - dz) / len);
}

void TouchControls::Release(std::size_t i) {
  controls_[i].finger = kNoFinger;
  controls_[i].value = Vec2{0.0f};
  views_[i].pressed = false;
  views_[i].knob = Vec2{0.0f};
  views_[i].center = views_[i].restCenter;
}

bool TouchControls::FingerUp(long id) {
  bool changed = false;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].finger != id) continue;
    Release(i);
    // Checked after Release, so only other fingers can still hold the entry.
    if (controls_[i].button && !ButtonHeld(controls_[i].button->name)) changed = true;
  }
  return changed;
}

bool TouchControls::ReleaseAll() {
  bool changed = false;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].finger == kNoFinger) continue;
    Release(i);
    if (controls_[i].button) changed = true;
  }
  return changed;
}

bool TouchControls::ButtonHeld(int entry) const {
  for (const auto& c : controls_)
    if (c.button && c.button->name == entry && c.finger != kNoFinger) return true;
  return false;
}

float TouchControls::Axis(int entry) const {
  float best = 0.0f;
  for (const auto& c : controls_) {
    if (!c.stick || c.finger == kNoFinger) continue;
    float v = c.stick->horizontal == entry ? c.value.x : c.stick->vertical == entry ? c.value.y : 0.0f;
    // Compares sizes but keeps the sign: -0.8 beats 0.5.
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

}  // namespace engine
