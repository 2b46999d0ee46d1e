// The engine's checking mode: numbers that are not finite, and bodies that
// stay inside one another, stop the run naming the object; what the contacts
// push apart, kinematic bodies, joined pairs and triggers do not.
#include <cmath>
#include <functional>
#include <limits>

#include "physics_fixture.h"
#include "platform/checks/engine_checks.h"

namespace physics_test {
namespace {

class InvariantChecks : public PhysicsTest {
 protected:
  InvariantChecks() { AddEngineChecks(engine.EnableChecks()); }

  // Frames of 1/60 s until the run stops or `seconds` pass; the frames run.
  long RunUntilStopped(float seconds) {
    long frames = 0;
    while (!engine.quitRequested() && frames < std::lround(seconds * 60.0f)) {
      if (each) each();
      engine.Frame(1.0f / 60.0f);
      ++frames;
    }
    return frames;
  }

  std::function<void()> each;  // done before every frame (a fault that keeps happening)
};

TEST_F(InvariantChecks, ANumberThatIsNotFiniteStopsTheRunNamingTheObjectAndTheFrame) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    const char* object;
    std::function<void(GameObject&)> spoil;
  } cases[] = {
      {"position", "Team/Keeper",
       [&](GameObject& g) {
         g.transform().setLocalPosition({1.0f, nan, 0.0f});
       }},
      {"velocity", "Team/Keeper",
       [&](GameObject& g) {
         g.GetComponent<Rigidbody>()->setVelocity({0.0f, 0.0f, inf});
       }},
      {"scale", "Team/Flag",
       [&](GameObject& g) {
         g.transform().setLocalScale({inf, 1.0f, 1.0f});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine eng;
    InstallPhysics(eng);
    AddEngineChecks(eng.EnableChecks());
    Scene& s = eng.NewScene("Finite");
    GameObject* team = s.CreateGameObject("Team");
    GameObject* keeper = s.CreateGameObject("Keeper", team);
    keeper->AddComponent<Rigidbody>()->setUseGravity(false);
    keeper->AddComponent<SphereCollider>();
    s.CreateGameObject("Flag", team);
    eng.RunFor(0.5f, 1.0f / 60.0f);
    ASSERT_FALSE(eng.quitRequested());

    c.spoil(*s.Find(c.object));
    eng.Frame(1.0f / 60.0f);
    EXPECT_TRUE(eng.quitRequested());
    ASSERT_TRUE(eng.invariantBreak().has_value());
    const InvariantBreak& b = *eng.invariantBreak();
    EXPECT_EQ(b.kind, "finite");
    EXPECT_EQ(b.object, c.object);
    EXPECT_NE(b.detail.find(c.what), std::string::npos) << b.detail;
    EXPECT_EQ(b.frame, eng.timeState().frameCount);
    EXPECT_NE(eng.failure().find(c.object), std::string::npos) << eng.failure();
  }
}

TEST_F(InvariantChecks, ABodyKeptInsideAWallIsAnOverlapOneLetGoInsideIsPushedOut) {
  Ground();
  GameObject* wall = Object("Wall", {0.0f, 1.0f, 0.0f});
  Box(wall, {1.0f, 2.0f, 4.0f});
  GameObject* ball = Object("Ball", {0.6f, 1.0f, 0.0f});  // 0.15 m inside the wall
  Body(ball, 1.0f, false);
  Sphere(ball, 0.25f);

  // Once: the contacts push it out, and nothing is broken.
  RunUntilStopped(2.0f);
  EXPECT_FALSE(engine.quitRequested()) << engine.failure();
  EXPECT_GT(ball->transform().position().x, 0.7f);

  // Put back inside at every frame, as a fault in a game would: it stays in.
  each = [ball] { ball->transform().setPosition({0.6f, 1.0f, 0.0f}); };
  long frames = RunUntilStopped(3.0f);
  ASSERT_TRUE(engine.invariantBreak().has_value());
  const InvariantBreak& b = *engine.invariantBreak();
  EXPECT_EQ(b.kind, "overlap");
  EXPECT_EQ(b.object, "Ball");
  EXPECT_NE(b.detail.find("inside Wall"), std::string::npos) << b.detail;
  // A second of steps inside, not the first one.
  EXPECT_GE(frames, 60);
  EXPECT_LE(frames, 70);
}

TEST_F(InvariantChecks, KinematicBodiesJoinedPairsAndTriggersMayStayInsideOthers) {
  struct Case {
    const char* what;
    std::function<void(GameObject& mover, GameObject& other)> make;
  } cases[] = {
      {"a kinematic body moved into a simulated one",
       [this](GameObject& mover, GameObject& other) {
         Body(&mover, 1.0f, false)->setKinematic(true);
         Sphere(&mover, 0.3f);
         Body(&other, 1.0f, false);
         Sphere(&other, 0.3f);
       }},
      {"a pair held by a joint that lets them through each other",
       [this](GameObject& mover, GameObject& other) {
         Body(&mover, 1.0f, false);
         Sphere(&mover, 0.3f);
         Rigidbody* held = Body(&other, 1.0f, false);
         Sphere(&other, 0.3f);
         auto* joint = mover.AddComponent<FixedJoint>();
         joint->setConnectedBody(held);
       }},
      {"a trigger around a body",
       [this](GameObject& mover, GameObject& other) {
         Body(&mover, 1.0f, false);
         Sphere(&mover, 0.3f);
         Sphere(&other, 0.3f)->setTrigger(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine eng;  // each case on its own: a break stops the engine for good
    InstallPhysics(eng);
    AddEngineChecks(eng.EnableChecks());
    Scene& s = eng.NewScene("Inside");
    GameObject* mover = s.CreateGameObject("Mover");
    GameObject* other = s.CreateGameObject("Other");
    c.make(*mover, *other);
    for (int frame = 0; frame < 120 && !eng.quitRequested(); ++frame) {
      mover->transform().setPosition({0.0f, 1.0f, 0.0f});
      other->transform().setPosition({0.2f, 1.0f, 0.0f});
      eng.Frame(1.0f / 60.0f);
    }
    EXPECT_FALSE(eng.quitRequested()) << eng.failure();
  }
}

}  // namespace
}  // namespace physics_test
