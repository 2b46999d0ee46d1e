// Cost of the physics of a whole match: 22 player capsules (each with a
// pick-up trigger) running about a pitch, a ball, goal volumes; one fixed
// step, and one step with the ground rays and lane probes the players cast.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/register.h"

namespace {

using namespace engine;

// A pitch, two goals, 22 players and a ball in a scene of its own engine. The raw pointers refer
// to components made in that scene and are not owned here.
struct Match {
  Match() {
    RegisterPhysicsTypes();
    InstallPhysics(engine);
    Scene& s = engine.NewScene("Bench");
    int playerLayer = Layers::Define("BenchPlayer");
    int ballLayer = Layers::Define("BenchBall");
    GameObject* pitch = s.CreateGameObject("Pitch");
    // The box is 1 thick and centred at -0.5, so its top lies at y = 0, the height the players'
    // origins start at.
    pitch->transform().setPosition({0.0f, -0.5f, 0.0f});
    pitch->AddComponent<BoxCollider>()->setSize({70.0f, 1.0f, 105.0f});
    for (float z : {-52.0f, 52.0f}) {
      GameObject* goal = s.CreateGameObject("Goal");
      // A box 2.4 high centred at 1.2 stands on the ground, from 0 to 2.4.
      goal->transform().setPosition({0.0f, 1.2f, z});
      auto* box = goal->AddComponent<BoxCollider>();
      box->setSize({7.3f, 2.4f, 2.0f});
      box->setTrigger(true);
    }
    for (int i = 0; i < 22; ++i) {
      GameObject* g = s.CreateGameObject("Player");
      g->setLayer(playerLayer);
      // Two rows of eleven, 6 apart from x = -30 to 30. Player 13, for example, gets 13 % 11 = 2,
      // so x = -18, and z = 20.
      g->transform().setPosition({-30.0f + 6.0f * static_cast<float>(i % 11), 0.0f, i < 11 ? -20.0f : 20.0f});
      auto* rb = g->AddComponent<Rigidbody>();
      rb->setMass(70.0f);
      rb->setFreezeRotation(true);
      auto* c = g->AddComponent<CapsuleCollider>();
      c->setRadius(0.3f);
      c->setHeight(1.8f);
      // Half of the height of 1.8, which puts the capsule's lowest point at the player's origin.
      c->setCenter({0.0f, 0.9f, 0.0f});
      GameObject* pick = s.CreateGameObject("Pick", g);
      pick->transform().setLocalPosition({0.0f, 0.5f, 0.6f});
      auto* t = pick->AddComponent<SphereCollider>();
      t->setRadius(0.5f);
      t->setTrigger(true);
      players.push_back(rb);
    }
    GameObject* ball = s.CreateGameObject("Ball");
    ball->setLayer(ballLayer);
    ball->transform().setPosition({0.0f, 0.11f, 0.0f});
    ballBody = ball->AddComponent<Rigidbody>();
    ballBody->setMass(0.45f);
    ballBody->setDrag(0.3f);
    ball->AddComponent<SphereCollider>()->setRadius(0.11f);
    world = PhysicsWorld::Of(s);
    // One simulated second before measuring: ticks 1 to 50 switch every player's kinematic state
    // once.
    for (int i = 0; i < 50; ++i) Drive();
  }

  // What the players do each step: run in circles at their own pace.
  void Drive() {
    ++tick;
    for (std::size_t i = 0; i < players.size(); ++i) {
      // Player 0 turns 0.01 rad a step, player 21 3.1 times as fast, so the group keeps mixing
      // instead of moving as one block.
      float a = 0.01f * static_cast<float>(tick) * (1.0f + 0.1f * static_cast<float>(i));
      Rigidbody* rb = players[i];
      // The vertical speed is passed through, or each step would wipe out what gravity and
      // contacts did to it.
      rb->setVelocity({6.0f * std::cos(a), rb->velocity().y, 6.0f * std::sin(a)});
      // Player 3 switches at ticks 3, 53, 103 and so on; with 22 players and a period of 50, no
      // step switches more than one.
      if (tick % 50 == static_cast<long>(i)) rb->setKinematic(!rb->isKinematic());
    }
    if (tick % 100 == 0) ballBody->AddForce({3.0f, 2.0f, 8.0f}, ForceMode::Impulse);
    world->FixedStep(0.02f);
  }

  void Probe() {
    RaycastHit hit;
    // The constructor defined this layer; the mask limits the box cast to players, leaving out the
    // pitch and the ball.
    std::uint32_t mask = Layers::GetMask({"BenchPlayer"});
    for (Rigidbody* rb : players) {
      Vec3 p = rb->position();
      // Starting 0.1 above the origin, a ray of 0.25 reaches 0.15 below it.
      Physics::Raycast(p + Vec3(0.0f, 0.1f, 0.0f), -math::kUp, hit, 0.25f);
      Physics::BoxCast(p + rb->transform().forward(), Vec3(0.5f), rb->transform().forward(), hit, rb->rotation(), 5.5f,
                       mask);
    }
  }

  Engine engine;
  PhysicsWorld* world = nullptr;
  std::vector<Rigidbody*> players;
  Rigidbody* ballBody = nullptr;
  long tick = 0;
};

void BM_PhysicsStepOfAMatch(benchmark::State& state) {
  Match m;
  for (auto _ : state) m.Drive();
}
BENCHMARK(BM_PhysicsStepOfAMatch)->Unit(benchmark::kMicrosecond);

// Compared with the plain step, the extra time is 44 queries, two for each player.
void BM_PhysicsStepWithPlayerQueries(benchmark::State& state) {
  Match m;
  for (auto _ : state) {
    m.Drive();
    m.Probe();
  }
}
BENCHMARK(BM_PhysicsStepWithPlayerQueries)->Unit(benchmark::kMicrosecond);

}  // namespace
