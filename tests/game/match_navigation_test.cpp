// Paths on the match's navigation mesh: across the pitch they run straight
// (a mesh cut into long strips round the goals sent players the long way,
// behind a goal), and the run-off behind a goal lets two players pass.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/register_game.h"
#include "platform/core/engine.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/register.h"

namespace football {
namespace {

using engine::Vec3;

std::string Corners(engine::Scene& s, const engine::NavMeshAgent& agent) {
  std::string out;
  for (const Vec3& v : s.system<engine::NavigationWorld>()->AgentPath(agent))
    out += "(" + std::to_string(v.x) + ", " + std::to_string(v.z) + ") ";
  return out;
}

TEST(MatchNavigation, PathsAcrossThePitchRunStraightAndTheRunOffBehindAGoalHoldsTwo) {
  RegisterGameTypes();
  engine::Engine eng(engine::EngineConfig{FOOTBALL_ASSET_DIR, "", 1});
  engine::InstallSceneSystems(eng);
  engine::Scene& s = eng.LoadScene("MathController");
  eng.Frame(1.0f / 60.0f);

  struct Case {
    Vec3 from, to;
  };
  const Case cases[] = {
      {Vec3(40.8f, 0, -7.3f), Vec3(37, 0, 8)},  {Vec3(-40.8f, 0, -7.3f), Vec3(-37, 0, 8)},
      {Vec3(51.4f, 0, 7.4f), Vec3(14, 0, -10)}, {Vec3(-50, 0, 6), Vec3(-50, 0, -6)},
      {Vec3(20, 0, -30), Vec3(30, 0, 30)},      {Vec3(0, 0, -7.3f), Vec3(0, 0, 8)},
  };
  for (const Case& c : cases) {
    engine::GameObject* g = s.CreateGameObject("Walker");
    g->transform().setPosition(c.from);
    auto* agent = g->AddComponent<engine::NavMeshAgent>();
    agent->radius = 0.3f;
    eng.Frame(1.0f / 60.0f);
    ASSERT_TRUE(agent->SetDestination(c.to));
    eng.Frame(1.0f / 60.0f);
    const float straight = std::hypot(c.to.x - c.from.x, c.to.z - c.from.z);
    EXPECT_LT(agent->remainingDistance(), straight * 1.05f)
        << "from (" << c.from.x << ", " << c.from.z << ") to (" << c.to.x << ", " << c.to.z << ") by "
        << Corners(s, *agent);
    g->SetActive(false);
  }

  // Behind each goal's back net there is room for two players side by side.
  for (float side : {-1.0f, 1.0f}) {
    engine::NavMeshHit hit;
    for (float x : {55.4f, 56.2f, 57.0f})
      EXPECT_TRUE(engine::NavMesh::SamplePosition(Vec3(side * x, 0, 0), hit, 0.05f)) << side * x;
  }
}

}  // namespace
}  // namespace football
