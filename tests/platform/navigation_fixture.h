/*
 * Gives a navigation test an engine with one scene and a 105 x 68 surface with a margin of 3,
 * centred on the origin. SetUp installs navigation before it makes the scene, since world() takes
 * the NavigationWorld from that scene. A test adds its own surfaces and agents, then moves time on
 * by hand through Step or RunUntilDone, in frames of 1/60 s.
 */
#pragma once
// A headless scene with a pitch-sized walkable surface, for navigation tests.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_world.h"
#include "platform/register.h"

namespace navtest {

using namespace engine;

inline constexpr float kDt = 1.0f / 60.0f;

inline bool Done(const NavMeshAgent& a) { return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance; }

class NavigationScene : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlatformTypes();
    InstallNavigation(engine);
    scene = &engine.NewScene("Navigation");
    pitch = AddSurface("Pitch", Vec3(0.0f), Vec2(105.0f, 68.0f), 3.0f);
  }

  NavMeshSurface* AddSurface(const std::string& name, const Vec3& centre, const Vec2& size, float margin) {
    GameObject* g = scene->CreateGameObject(name);
    g->transform().setPosition(centre);
    auto* s = g->AddComponent<NavMeshSurface>();
    s->size = size;
    s->margin = margin;
    return s;
  }

  NavMeshAgent* AddAgent(const std::string& name, const Vec3& position) {
    GameObject* g = scene->CreateGameObject(name);
    g->transform().setPosition(position);
    return g->AddComponent<NavMeshAgent>();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }

  // Steps until the agent reports done; false when `seconds` pass first.
  bool RunUntilDone(const NavMeshAgent& a, float seconds) {
    // The cast drops a part frame, so a budget under 1/60 s runs no step and gives false even for
    // an agent already done.
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      Step();
      if (Done(a)) return true;
    }
    return false;
  }

  NavigationWorld& world() { return *scene->system<NavigationWorld>(); }

  Engine engine;
  Scene* scene = nullptr;
  NavMeshSurface* pitch = nullptr;
};

}  // namespace navtest
