#pragma once
// Draws the input map's on-screen sticks and buttons over the game, for
// touch screens.
namespace engine {
class InputSystem;
class WindowSystem;
}  // namespace engine

namespace app {

// Adds the drawing to the window's HUD; it shows while the touch controls of
// the state the devices feed are enabled (in a match with another machine,
// the local player's own).
void InstallTouchOverlay(engine::WindowSystem& window, engine::InputSystem& input);

}  // namespace app
