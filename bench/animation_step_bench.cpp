// The cost of the animation step of a match: twenty-two animators playing
// the players' controller (runs, sprints, turns, with and without the ball),
// stepped as phase 6 of a headless frame does, with no pose made.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "game/register_game.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/register.h"
#include "player/player_animator_events.h"

namespace {

void BM_AnimationStep22(benchmark::State& state) {
  football::RegisterGameTypes();
  engine::Engine eng(engine::EngineConfig{FOOTBALL_ASSET_DIR, "", 1});
  engine::Scene& scene = eng.NewScene("Animators");
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < 22; ++i) {
    engine::GameObject* g = scene.CreateGameObject("Player");
    g->AddComponent<football::PlayerAnimatorEvents>();
    auto* a = g->AddComponent<engine::Animator>();
    a->SetController("animation/player.controller.json");
    animators.push_back(a);
  }
  const int speed = engine::Animator::StringToHash("Speed");
  const int turn = engine::Animator::StringToHash("AngularSpeed");
  const int ball = engine::Animator::StringToHash("OwnerBall");
  const int sprint = engine::Animator::StringToHash("Locomotion");
  const float dt = 1.0f / 60.0f;
  double t = 0.0;
  auto drive = [&] {
    t += dt;
    for (std::size_t i = 0; i < animators.size(); ++i) {
      engine::Animator* a = animators[i];
      float phase = static_cast<float>(t * 0.3 + static_cast<double>(i) * 0.37);
      a->SetFloat(speed, 0.5f + 0.5f * std::sin(phase), 0.1f, dt);
      a->SetFloat(turn, 3.0f * std::sin(phase * 2.3f), 0.25f, dt);
      a->SetBool(ball, i % 5 == 0);
      a->SetBool(sprint, i % 3 == 0);
    }
  };
  for (int i = 0; i < 120; ++i) {  // everybody under way
    drive();
    for (auto* a : animators) a->Step(dt);
  }
  for (auto _ : state) {
    drive();
    for (auto* a : animators) a->Step(dt);
  }
}
BENCHMARK(BM_AnimationStep22)->Unit(benchmark::kMicrosecond);

}  // namespace
