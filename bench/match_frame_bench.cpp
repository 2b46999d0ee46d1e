// The cost of one frame of the full match scene, headless, with all
// twenty-two players running on their animations toward random reachable
// points through their navigation agents.
#include <benchmark/benchmark.h>

#include "game/register_game.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/register.h"
#include "player/player_controller.h"

namespace {

// Steers every player as the computer does: a destination, then the agent's wish as drive values.
void DriveToRandomPoints(engine::Scene& scene) {
  for (auto* p : scene.FindObjectsOfType<football::PlayerController>()) {
    engine::NavMeshAgent* agent = p->Agent();
    if (!agent || !agent->isOnNavMesh() || !p->Locomotion()->started()) continue;
    if (!agent->hasPath() || p->Locomotion()->IsAgentDone())
      agent->SetDestination(football::ControllerLocomotion::GetRandomNavCircle(engine::Vec3(0.0f), 30.0f));
    engine::Vec2 d = p->Locomotion()->GetDirectionAI();
    p->dir = d.x;
    p->speed = d.y;
  }
}

void BM_MatchFrame(benchmark::State& state) {
  football::RegisterGameTypes();
  engine::Engine eng(engine::EngineConfig{FOOTBALL_ASSET_DIR, "", 1});
  engine::InstallSceneSystems(eng);
  engine::Scene& scene = eng.LoadScene("MathController");
  football::GameManager::instance->teamRecord1().inputType = football::ControllerInputType::ControllerCPU;
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 60; ++i) {  // past start-up
    DriveToRandomPoints(scene);
    eng.Frame(dt);
  }
  for (auto _ : state) {
    DriveToRandomPoints(scene);
    eng.Frame(dt);
  }
  // Frames, and seconds, of game time simulated per second of CPU time (a
  // rate counter divides by the CPU time the loop used; 60 frames are one
  // game second).
  state.counters["game_fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["game_s_per_cpu_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
