#pragma once
// A replay says so on screen: a band at the top left reading "REPLAY" and how
// far it has played, over the window and over frames drawn headless.
namespace engine {
class Engine;
class OverlayPainter;
}  // namespace engine

namespace app {

void DrawReplayBanner(engine::OverlayPainter& painter, long frame, long frames);

// Adds the band to the run's window or frames when the run is a replay.
void InstallReplayBanner(engine::Engine& engine);

}  // namespace app
