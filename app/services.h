#pragma once
// The services a run gives the game besides input and the window: our local
// advertising service (its card drawn over the window when there is one) and
// sound (only with a window; a run without a sound device stays silent).
namespace engine {
class Engine;
class WindowSystem;
}  // namespace engine

namespace app {

// `shown`: an advertisement is shown as a card that waits to be closed (a
// windowed run, or the replay of one); else it is counted and ends at once.
// The card is drawn over `window` when there is one.
void InstallAdvertising(engine::Engine& engine, engine::WindowSystem* window, bool shown);
void InstallSound(engine::Engine& engine);

}  // namespace app
