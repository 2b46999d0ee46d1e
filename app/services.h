#pragma once
// The services a run gives the game besides input and the window: our local
// advertising service (its card drawn over the window when there is one) and
// sound (only with a window; a run without a sound device stays silent).
namespace engine {
class Engine;
class WindowSystem;
}  // namespace engine

namespace app {

// `window` null: headless, advertisements are counted but never drawn.
void InstallAdvertising(engine::Engine& engine, engine::WindowSystem* window);
void InstallSound(engine::Engine& engine);

}  // namespace app
