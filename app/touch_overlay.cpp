/*
 * Paints translucent sticks and buttons through a callback in the window's HUD, which asks the
 * input system for its device state anew at each draw and so follows a change of that state.
 */
#include "app/touch_overlay.h"

#include "platform/hud/hud_layer.h"
#include "platform/input/input.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/window/window_system.h"

namespace app {
namespace {

void DrawTouchControls(engine::OverlayPainter& p, engine::InputState& state) {
  using engine::TouchControlView;
  using engine::Vec2;
  using engine::Vec4;
  if (!state.touchControls().enabled()) return;
  const Vec2 size = p.size();
  const Vec4 rim(1.0f, 1.0f, 1.0f, 0.45f);
  for (const TouchControlView& c : state.touchControls().views()) {
    Vec2 at = c.center * size;
    // The centre is a fraction of both sides but the radius of the height alone, which keeps
    // circles round: at 1920 by 1080, centre (0.1, 0.8) and radius 0.1 give (192, 864) and 108.
    float r = c.radius * size.y;
    if (c.kind == TouchControlView::Kind::Stick) {
      p.FillCircle(at, r, Vec4(0.0f, 0.0f, 0.0f, c.pressed ? 0.3f : 0.18f));
      p.Circle(at, r, rim, 2.0f);
      // The knob's deflection counts y up; the screen's y runs down.
      Vec2 knob = at + Vec2(c.knob.x, -c.knob.y) * r;
      p.FillCircle(knob, r * 0.4f, Vec4(1.0f, 1.0f, 1.0f, c.pressed ? 0.6f : 0.35f));
    } else {
      p.FillCircle(at, r, Vec4(1.0f, 1.0f, 1.0f, c.pressed ? 0.55f : 0.22f));
      p.Circle(at, r, rim, 2.0f);
      p.Text(at, r, Vec4(1.0f, 1.0f, 1.0f, 0.9f), c.label);
    }
  }
}

}  // namespace

// The input system is captured by reference, so it must live as long as the overlay can be drawn.
void InstallTouchOverlay(engine::WindowSystem& window, engine::InputSystem& input) {
  window.hud().AddOverlay([&input](engine::OverlayPainter& p) { DrawTouchControls(p, input.devices()); });
}

}  // namespace app
