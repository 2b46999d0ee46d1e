// Loading the match scene from its files, as the game does at start-up:
// parsing, building every object, waking them and building the navigation
// mesh. The budget is 50 ms.
#include <benchmark/benchmark.h>

#include "game/register_game.h"
#include "platform/core/engine.h"
#include "platform/register.h"

namespace {

void BM_MatchSceneLoad(benchmark::State& state) {
  football::RegisterGameTypes();
  for (auto _ : state) {
    engine::Engine engine(engine::EngineConfig{FOOTBALL_ASSET_DIR, "", 1});  // nothing cached
    engine::InstallSceneSystems(engine);
    benchmark::DoNotOptimize(&engine.LoadScene("MathController"));
  }
}
BENCHMARK(BM_MatchSceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
