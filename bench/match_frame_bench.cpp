// The cost of one frame of the full match scene, headless.
#include <benchmark/benchmark.h>

#include "game/register_game.h"
#include "platform/core/engine.h"
#include "platform/register.h"

namespace {

void BM_MatchFrame(benchmark::State& state) {
  football::RegisterGameTypes();
  engine::Engine eng(engine::EngineConfig{FOOTBALL_ASSET_DIR, "", 1});
  engine::InstallSceneSystems(eng);
  eng.LoadScene("MathController");
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 60; ++i) eng.Frame(dt);  // past start-up
  for (auto _ : state) eng.Frame(dt);
  // Frames of game time simulated per wall second.
  state.counters["game_fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
