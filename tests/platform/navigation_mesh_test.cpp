// The navigation mesh: built from walkable surfaces when a scene loads,
// nearest-point sampling, and the errors of broken navigation data.
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "tests/platform/navigation_fixture.h"

namespace navtest {
namespace {

class NavigationMeshTest : public NavigationScene {};

TEST_F(NavigationMeshTest, SamplePositionFindsTheNearestPointWithinTheDistance) {
  // The pitch is 105 x 68 with a margin of 3; the mesh keeps the agent
  // radius (0.35) from its edge, to within a cell (0.25).
  const float edgeX = 52.5f + 3.0f - 0.35f;
  // Half of 68 plus 3 less 0.35 gives 36.65; along x the same sum gives 55.15.
  const float edgeZ = 34.0f + 3.0f - 0.35f;
  struct Case {
    const char* what;
    Vec3 source;
    float maxDistance;
    int mask;
    bool found;
    Vec3 expect;
    // Beside the pitch one axis can be a cell (0.25) off, so 0.3 is allowed. Off a corner both
    // can, which makes about 0.35, so 0.4 is.
    float tolerance;
  } cases[] = {
      {"on the pitch", {10.0f, 0.0f, 5.0f}, 1.0f, NavMesh::AllAreas, true, {10.0f, 0.0f, 5.0f}, 1e-4f},
      {"above the pitch", {10.0f, 1.5f, 5.0f}, 2.0f, NavMesh::AllAreas, true, {10.0f, 0.0f, 5.0f}, 1e-4f},
      {"beside the pitch", {65.0f, 0.0f, 4.0f}, 12.0f, NavMesh::AllAreas, true, {edgeX, 0.0f, 4.0f}, 0.3f},
      {"off a corner", {70.0f, 0.0f, 50.0f}, 30.0f, NavMesh::AllAreas, true, {edgeX, 0.0f, edgeZ}, 0.4f},
      {"too far", {80.0f, 0.0f, 0.0f}, 5.0f, NavMesh::AllAreas, false, {}, 0.0f},
      {"other areas only", {10.0f, 0.0f, 5.0f}, 1.0f, 1 << 3, false, {}, 0.0f},
  };
  // The distances decide the cases: from x = 65 the edge at 55.15 is 9.85 away, within 12, while
  // from x = 80 it is 24.85 away, well past 5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshHit hit;
    const bool found = NavMesh::SamplePosition(c.source, hit, c.maxDistance, c.mask);
    ASSERT_EQ(found, c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (c.found) {
      EXPECT_LT(math::Distance(hit.position, c.expect), c.tolerance);
      EXPECT_FLOAT_EQ(hit.position.y, 0.0f);
      EXPECT_NEAR(hit.distance, math::Distance(c.source, hit.position), 1e-4f);
      EXPECT_LE(hit.distance, c.maxDistance);
      // The pitch keeps its default area, whose bit is 1. The case that asks for 1 << 3 shares no
      // bit with it and so finds nothing.
      EXPECT_EQ(hit.mask, 1);
    } else {
      // A failed sample reports the point asked about, at no finite distance.
      EXPECT_EQ(hit.position, c.source);
      EXPECT_EQ(hit.distance, std::numeric_limits<float>::infinity());
    }
  }
}

// A wide search takes in both floors and many polygons, a narrow one just those close by. The two
// must still agree exactly, so the larger reach may not change which polygon wins.
TEST_F(NavigationMeshTest, AWideSampleFindsThePolygonUnderAPointAsANarrowOneDoes) {
  // A bridge high over the pitch: under it and on it are two floors.
  AddSurface("Bridge", Vec3(0.0f, 3.0f, 0.0f), Vec2(6.0f, 40.0f), 0.0f);
  struct Case {
    const char* what;
    Vec3 source;
    float floor;
  } cases[] = {
      {"on the bridge", {1.0f, 3.1f, 5.0f}, 3.0f},
      {"under the bridge", {1.0f, 0.0f, 5.0f}, 0.0f},
      {"off the bridge", {8.0f, 0.2f, 5.0f}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshHit narrow, wide;
    ASSERT_TRUE(NavMesh::SamplePosition(c.source, narrow, 0.5f));
    ASSERT_TRUE(NavMesh::SamplePosition(c.source, wide, 30.0f));
    EXPECT_FLOAT_EQ(wide.position.y, c.floor);
    EXPECT_EQ(wide.position, narrow.position);
  }
  Random random(11);
  for (int i = 0; i < 200; ++i) {
    // The ranges stay well inside the mesh edge (55.15 by 36.65), and a height of at most 0.3
    // keeps the ground within the narrow reach of 0.5. Some points fall under the bridge, which at
    // 3 m is out of that narrow reach.
    const Vec3 p(random.Range(-50.0f, 50.0f), random.Range(0.0f, 0.3f), random.Range(-32.0f, 32.0f));
    NavMeshHit narrow, wide;
    ASSERT_TRUE(NavMesh::SamplePosition(p, narrow, 0.5f)) << i;
    ASSERT_TRUE(NavMesh::SamplePosition(p, wide, 30.0f)) << i;
    EXPECT_EQ(wide.position, narrow.position) << i;
  }
}

TEST_F(NavigationMeshTest, RaisedAndTurnedSurfacesAreWalkedAtTheirOwnHeight) {
  // With the pitch off, the bridge is the one floor left, so no answer below can come from the
  // ground.
  pitch->setEnabled(false);
  NavMeshSurface* bridge = AddSurface("Bridge", Vec3(0.0f, 1.37f, 0.0f), Vec2(40.0f, 6.0f), 0.0f);
  bridge->transform().setRotation(math::AngleAxis(90.0f, math::kUp));  // runs along z
  NavMeshHit hit;
  // Turned by 90 degrees, the 40 x 6 bridge spans 20 m each way along z and 3 m along x. This
  // point is 1.63 m above it, within the reach of 2; the next one, at x = 15, is 12 m off its
  // side.
  ASSERT_TRUE(NavMesh::SamplePosition(Vec3(0.5f, 3.0f, 15.0f), hit, 2.0f));
  EXPECT_FLOAT_EQ(hit.position.y, 1.37f);
  EXPECT_FALSE(NavMesh::SamplePosition(Vec3(15.0f, 1.37f, 0.0f), hit, 2.0f));

  NavMeshAgent* a = AddAgent("Walker", Vec3(0.0f, 1.37f, -15.0f));
  ASSERT_TRUE(a->SetDestination(Vec3(0.0f, 1.37f, 15.0f)));
  // Two seconds are enough to show that the agent walks at the bridge's height; it need not
  // arrive.
  Step(120);
  EXPECT_FLOAT_EQ(a->transform().position().y, 1.37f);
  EXPECT_GT(a->transform().position().z, -10.0f);
}

// The agent is never moved or made anew here: it loses its place when the surface goes and has it
// again once the surface is back.
TEST_F(NavigationMeshTest, TheMeshFollowsItsSurfaces) {
  NavMeshAgent* a = AddAgent("Walker", Vec3(0.0f));
  ASSERT_TRUE(a->isOnNavMesh());

  pitch->setEnabled(false);  // nothing walkable is left
  Step();
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0.0f), hit, 5.0f));
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination(Vec3(5.0f, 0.0f, 0.0f)));

  pitch->setEnabled(true);
  // With the margin of 3 still in force the mesh now ends near 10 + 3 - 0.35 = 12.65. The point at
  // (5, 5) is inside, and x = 30 is over 17 m out, beyond the reach of 5.
  pitch->size = Vec2(20.0f, 20.0f);  // a change of size is picked up too
  Step();
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_TRUE(NavMesh::SamplePosition(Vec3(5.0f, 0.0f, 5.0f), hit, 0.1f));
  EXPECT_FALSE(NavMesh::SamplePosition(Vec3(30.0f, 0.0f, 0.0f), hit, 5.0f));
}

TEST_F(NavigationMeshTest, AnObstacleIsLeftOutAndAgentsGoRoundIt) {
  // A net across the middle, thinner than a cell and 20 m long, turned a little.
  GameObject* wall = scene->CreateGameObject("Net");
  wall->transform().setPosition(Vec3(10.0f, 0.0f, 0.0f));
  wall->transform().Rotate(math::kUp, 10.0f);
  auto* obstacle = wall->AddComponent<NavMeshObstacle>();
  obstacle->size = Vec2(0.1f, 20.0f);
  // The offset shifts the net along its own length, so it ends 9 m from the object on one side and
  // 11 m on the other.
  obstacle->center = Vec3(0.0f, 0.0f, 1.0f);
  NavMeshAgent* a = AddAgent("Walker", Vec3(0.0f));
  a->speed = 6.0f;
  Step();
  NavMeshHit hit;
  // Goes through the transform because the centre is given in the object's own axes, which are
  // turned by 10 degrees.
  const Vec3 middle = wall->transform().TransformPoint(obstacle->center);
  EXPECT_FALSE(NavMesh::SamplePosition(middle, hit, 0.2f)) << "on the net";
  // Across the net this is 0.3 x cos 10 = 0.295 m from its middle, or about 0.245 m from its face,
  // less than the radius of 0.35. The reach of 0.05 is too short to get out to free ground.
  EXPECT_FALSE(NavMesh::SamplePosition(middle + Vec3(0.3f, 0.0f, 0.0f), hit, 0.05f)) << "within an agent's radius";
  EXPECT_TRUE(NavMesh::SamplePosition(middle + Vec3(1.2f, 0.0f, 0.0f), hit, 0.05f));

  // Across it the path goes round an end, never through the wall.
  ASSERT_TRUE(a->SetDestination(Vec3(20.0f, 0.0f, 0.0f)));
  // The straight line is 20 m. Going round the nearer end, 9 m from the object, takes about 26.8 m
  // even without keeping a radius clear of it.
  EXPECT_GT(a->remainingDistance(), 25.0f);
  float nearest = 1e9f;
  // The limit of 1200 frames, 20 s, ends the loop if the agent never arrives; at speed 6 the way
  // round takes about 5 s.
  for (int i = 0; i < 20 * 60 && !Done(*a); ++i) {
    Step();
    Vec3 local = wall->transform().InverseTransformPoint(a->transform().position()) - obstacle->center;
    // In the net's own axes the larger of the two differences is the gap to its box, negative
    // inside. At local (0.35, 0, 2) it is max(0.3, -8) = 0.3. Diagonally off a corner it is less
    // than the true distance, so it errs on the strict side.
    nearest = std::min(nearest, std::max(std::abs(local.x) - 0.05f, std::abs(local.z) - 10.0f));
  }
  EXPECT_TRUE(Done(*a));
  // At speed 6 a frame covers 0.1 m, no more than the net's thickness, so a crossing could not
  // slip between two samples: it would bring the gap to zero or below.
  EXPECT_GT(nearest, 0.2f) << "the agent came through the net";

  // Taken away, it leaves the ground walkable again.
  obstacle->setEnabled(false);
  Step();
  EXPECT_TRUE(NavMesh::SamplePosition(middle, hit, 0.05f));
  ASSERT_TRUE(a->SetDestination(Vec3(0.0f, 0.0f, 0.0f)));
  EXPECT_NEAR(a->remainingDistance(), 20.0f, 0.5f);
}

TEST_F(NavigationMeshTest, TheMeshFollowsEveryChangeOfAnObstacle) {
  // A post under a goal frame: its footprint moves with either.
  GameObject* frame = scene->CreateGameObject("Frame");
  frame->transform().setPosition(Vec3(10.0f, 0.0f, 0.0f));
  GameObject* post = scene->CreateGameObject("Post");
  // With false the post keeps its local position, so it lands on the frame at (10, 0, 0).
  post->transform().SetParent(&frame->transform(), false);
  auto* obstacle = post->AddComponent<NavMeshObstacle>();
  obstacle->size = Vec2(2.0f, 2.0f);
  Step(2);
  // Runs a frame first, so that the mesh can take up the change just made. The reach of 0.05 makes
  // the answer one about the point itself and not its surroundings.
  const auto blocked = [&](const Vec3& p) {
    Step();
    NavMeshHit hit;
    return !NavMesh::SamplePosition(p, hit, 0.05f);
  };
  EXPECT_TRUE(blocked(Vec3(10.0f, 0.0f, 0.0f)));
  EXPECT_FALSE(blocked(Vec3(20.0f, 0.0f, 0.0f)));

  // Each change builds on those before it, so the order of the rows matters. The post goes from
  // (20, 0, 0) to (20, 0, 10); the centre at -5 brings the footprint to (20, 0, 5), the quarter
  // turn to (25, 0, 0), and the doubled scale to (30, 0, 0).
  const struct {
    const char* change;
    std::function<void()> make;
    // Empty when the change only frees ground.
    std::optional<Vec3> nowBlocked;
    Vec3 nowFree;
  } cases[] = {
      {"the frame moves", [&] { frame->transform().setPosition(Vec3(20.0f, 0.0f, 0.0f)); }, Vec3(20.0f, 0.0f, 0.0f),
       Vec3(10.0f, 0.0f, 0.0f)},
      {"the post moves in it", [&] { post->transform().setLocalPosition(Vec3(0.0f, 0.0f, 10.0f)); },
       Vec3(20.0f, 0.0f, 10.0f), Vec3(20.0f, 0.0f, 0.0f)},
      {"the footprint grows", [&] { obstacle->size = Vec2(8.0f, 2.0f); }, Vec3(23.0f, 0.0f, 10.0f),
       Vec3(26.0f, 0.0f, 10.0f)},
      {"its centre moves", [&] { obstacle->center = Vec3(0.0f, 0.0f, -5.0f); }, Vec3(20.0f, 0.0f, 5.0f),
       Vec3(20.0f, 0.0f, 10.0f)},
      {"the frame turns", [&] { frame->transform().Rotate(math::kUp, 90.0f); }, Vec3(25.0f, 0.0f, 0.0f),
       Vec3(20.0f, 0.0f, 5.0f)},
      {"the frame grows", [&] { frame->transform().setLocalScale(Vec3(2.0f)); }, Vec3(30.0f, 0.0f, 0.0f),
       Vec3(25.0f, 0.0f, 0.0f)},
      {"the post is put away", [&] { post->SetActive(false); }, std::nullopt, Vec3(30.0f, 0.0f, 0.0f)},
      {"and back", [&] { post->SetActive(true); }, Vec3(30.0f, 0.0f, 0.0f), Vec3(-30.0f, 0.0f, 0.0f)},
      {"it is switched off", [&] { obstacle->setEnabled(false); }, std::nullopt, Vec3(30.0f, 0.0f, 0.0f)},
      {"another comes",
       [&] {
         GameObject* other = scene->CreateGameObject("Other");
         other->transform().setPosition(Vec3(-20.0f, 0.0f, 0.0f));
         // The size is set after the component is added, and both must be in the mesh one frame
         // later.
         other->AddComponent<NavMeshObstacle>()->size = Vec2(2.0f, 2.0f);
       },
       Vec3(-20.0f, 0.0f, 0.0f), Vec3(30.0f, 0.0f, 0.0f)},
      {"the pitch grows", [&] { pitch->margin = 20.0f; }, Vec3(-20.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 50.0f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    c.make();
    if (c.nowBlocked) {
      EXPECT_TRUE(blocked(*c.nowBlocked));
    }
    EXPECT_FALSE(blocked(c.nowFree));
  }
}

TEST_F(NavigationMeshTest, ASurfaceTooSmallForAnAgentIsReported) {
  // Half the side is 0.25, less than the radius of 0.35.
  pitch->size = Vec2(0.5f, 0.5f);  // the agent radius eats it all
  pitch->margin = 0.0f;
  std::vector<std::string> errors;
  auto previous = log::SetSink([&](log::Level level, const std::string& m) {
    if (level == log::Level::Error) errors.push_back(m);
  });
  // No frame has run, so the error must come from the sample itself.
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0.0f), hit, 1.0f));
  // The sink holds a reference to the local errors, so it is put back before the ASSERT below,
  // which can leave the test early.
  log::SetSink(previous);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("scene \"Navigation\": no navigation mesh: nothing is left walkable"), std::string::npos)
      << errors[0];
}

// Has no engine of its own: each test must write its scene file before an engine loads it.
class NavigationSceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlatformTypes();
    // The process id keeps test processes that run at the same time out of each other's files.
    root = std::filesystem::temp_directory_path() / ("navigation_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  // Both arguments are pasted into the JSON as they are: navigation has to bring its own trailing
  // comma, surface must not. The stream is a temporary, so the file is closed and complete when
  // this returns.
  void WriteScene(const std::string& navigation, const std::string& surface) {
    std::ofstream(root / "scenes" / "match.json") << R"({"name": "Match", )" << navigation << R"("objects": [
        {"name": "Pitch", "components": [{"type": "NavMeshSurface", )"
                                                  << surface << R"(}]},
        {"name": "Player", "position": [4, 0, -3], "components": [{"type": "NavMeshAgent", "speed": 5}]}]})";
  }
  std::filesystem::path root;
};

TEST_F(NavigationSceneFileTest, TheMeshIsBuiltWhenTheSceneHasLoaded) {
  WriteScene(R"("navigation": {"cellSize": 0.3, "agentRadius": 0.5}, )", R"("size": [105, 68], "margin": 4)");
  Engine engine({root.string(), "", 1});
  InstallNavigation(engine);
  Scene& s = engine.LoadScene("match");
  EXPECT_FLOAT_EQ(s.system<NavigationWorld>()->settings().cellSize, 0.3f);
  auto* agent = s.Find("Player")->GetComponent<NavMeshAgent>();
  EXPECT_FLOAT_EQ(agent->speed, 5.0f);
  EXPECT_TRUE(agent->isOnNavMesh());  // before any frame has run
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition(Vec3(70.0f, 0.0f, 0.0f), hit, 20.0f));
  // The edge lies at 56, taken from the file's margin and radius, and 0.35 allows for one of its
  // 0.3 cells.
  EXPECT_NEAR(hit.position.x, 52.5f + 4.0f - 0.5f, 0.35f);
}

TEST_F(NavigationSceneFileTest, BrokenNavigationDataNamesTheFileAndTheProblem) {
  // The zeros in the expected paths come from WriteScene, which puts the surface first among the
  // components of the first object.
  struct Case {
    const char* navigation;
    const char* surface;
    const char* expect;
  } cases[] = {
      {"", R"("size": [-1, 5])", "at /objects/0/components/0/size: both sides of the walkable size must be positive"},
      {"", R"("size": [10, 5], "margin": -2)", "at /objects/0/components/0/margin: the margin cannot be negative"},
      {"", R"("area": 16)", "at /objects/0/components/0/area: a navigation area is a number from 0 to 15"},
      {R"("navigation": {"cellSize": 0}, )", R"("size": [10, 5])", "at /navigation/cellSize: must lie between"},
      {R"("navigation": {"colour": 1}, )", R"("size": [10, 5])",
       "at /navigation/colour: unknown field \"colour\" of navigation settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect);
    WriteScene(c.navigation, c.surface);
    Engine engine({root.string(), "", 1});
    InstallNavigation(engine);
    // Stays empty if the load does not throw, and then the searches below fail.
    std::string error;
    try {
      engine.LoadScene("match");
    } catch (const LoadError& e) {
      error = e.what();
    }
    EXPECT_NE(error.find("match.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    EXPECT_EQ(engine.scene(), nullptr);  // nothing of the broken scene runs
  }
}

}  // namespace
}  // namespace navtest
