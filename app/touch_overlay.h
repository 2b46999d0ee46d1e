#pragma once
// Draws the input map's on-screen sticks and buttons over the game, for
// touch screens.
namespace engine {
class WindowSystem;
}

namespace app {

// Adds the drawing to the window's HUD; it shows while the input system's
// touch controls are enabled.
void InstallTouchOverlay(engine::WindowSystem& window);

}  // namespace app
