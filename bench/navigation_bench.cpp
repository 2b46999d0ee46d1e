// The cost of navigation: one headless frame of a pitch-sized navigation mesh
// with twenty-two agents walking to random reachable points, and the mesh
// build a scene load pays.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_world.h"
#include "platform/register.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kAgents = 22;

// A reachable point somewhere on the pitch.
Vec3 RandomPoint(Random& random) {
  const Vec3 p(random.Range(-52.5f, 52.5f), 0.0f, random.Range(-34.0f, 34.0f));
  NavMeshHit hit;
  NavMesh::SamplePosition(p, hit, 5.0f);
  return hit.position;
}

struct Pitch {
  Engine engine;
  Scene* scene = nullptr;
  std::vector<NavMeshAgent*> agents;

  Pitch() {
    RegisterPlatformTypes();
    InstallSceneSystems(engine);
    scene = &engine.NewScene("Pitch");
    auto* surface = scene->CreateGameObject("Pitch")->AddComponent<NavMeshSurface>();
    surface->size = Vec2(105.0f, 68.0f);
    surface->margin = 4.0f;
    scene->system<NavigationWorld>()->hasMesh();
    for (int i = 0; i < kAgents; ++i) {
      GameObject* g = scene->CreateGameObject("Agent");
      g->transform().setPosition(RandomPoint(engine.random()));
      agents.push_back(g->AddComponent<NavMeshAgent>());
    }
  }

  void Frame() {
    for (NavMeshAgent* a : agents)
      if (!a->hasPath() || (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance))
        a->SetDestination(RandomPoint(engine.random()));
    engine.Frame(kFrame);
  }
};

void BM_NavigationFrame(benchmark::State& state) {
  Pitch pitch;
  for (int i = 0; i < 60; ++i) pitch.Frame();  // everybody under way
  for (auto _ : state) pitch.Frame();
  const double frames = static_cast<double>(state.iterations());
  // Rates per second of CPU time.
  state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["game_s_per_cpu_s"] = benchmark::Counter(frames * kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NavigationFrame)->Unit(benchmark::kMicrosecond);

void BM_NavMeshBuild(benchmark::State& state) {
  Pitch pitch;
  auto* world = pitch.scene->system<NavigationWorld>();
  for (auto _ : state) benchmark::DoNotOptimize(world->Rebuild());
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace
