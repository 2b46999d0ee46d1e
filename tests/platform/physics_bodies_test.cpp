// Rigid bodies: forces and their modes, drag, gravity and resting, kinematic
// bodies, teleports, the rotation lock, frozen time and repeatability.
#include "physics_fixture.h"

namespace physics_test {
namespace {

// Checks how rigid bodies move by building small scenes, stepping them, and reading transforms and
// velocities back. Tests attach a Rigidbody and a collider through the fixture's helpers, then
// advance with Step, which the expected numbers take as 0.02 seconds per step. Those numbers are
// worked out by hand from that length and from gravity of 9.81, so changing either breaks them.
// The last test builds its own Engine twice instead of using the fixture's scene, so that two
// complete runs can be compared.
class PhysicsBodyTest : public PhysicsTest {};

TEST_F(PhysicsBodyTest, ForceModesChangeTheVelocityAtOnceOrOverTheStep) {
  struct Case {
    ForceMode mode;
    float mass;
    float before;  // velocity along z right after AddForce((0, 0, 8))
    float after;   // after one fixed step
  };
  // Impulse divides by the mass at once, 8 / 2 = 4, and VelocityChange ignores the mass. Force and
  // Acceleration leave the velocity alone until the step, which then adds 8 / 2 * 0.02 = 0.08 and
  // 8 * 0.02 = 0.16.
  const Case cases[] = {
      {ForceMode::Impulse, 1.0f, 8.0f, 8.0f},
      {ForceMode::Impulse, 2.0f, 4.0f, 4.0f},
      {ForceMode::VelocityChange, 2.0f, 8.0f, 8.0f},
      {ForceMode::Force, 2.0f, 0.0f, 8.0f / 2.0f * 0.02f},
      {ForceMode::Acceleration, 2.0f, 0.0f, 8.0f * 0.02f},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    GameObject* g = Object("Body", {x, 5.0f, 0.0f});
    // Bodies of earlier cases stay in the scene, so each new one stands 3 units on, clear of
    // spheres only 1 unit wide.
    x += 3.0f;
    Rigidbody* rb = Body(g, c.mass, false);
    Sphere(g, 0.5f);
    // One step at rest before the push, so the position checked below comes from the single step
    // after it.
    Step();
    rb->AddForce({0.0f, 0.0f, 8.0f}, c.mode);
    EXPECT_NEAR(rb->velocity().z, c.before, 1e-5f);
    Step();
    EXPECT_NEAR(rb->velocity().z, c.after, 1e-4f);
    // The step moves the body with its new velocity: for Force that is 0.08 * 0.02 = 0.0016, not
    // the 0.0008 that averaging the old and new velocity would give.
    EXPECT_NEAR(g->transform().position().z, c.after * 0.02f, 1e-4f);
  }
}

TEST_F(PhysicsBodyTest, DragShrinksTheVelocityByOneMinusDragTimesStep) {
  GameObject* g = Object("Body", {0.0f, 5.0f, 0.0f});
  Rigidbody* rb = Body(g, 1.0f, false);
  Sphere(g, 0.5f);
  rb->setDrag(2.0f);
  rb->setVelocity({10.0f, 0.0f, 0.0f});
  Step();
  // This is 10 * 0.96 = 9.6. Exponential decay would give about 9.608, which the tolerance tells
  // apart.
  EXPECT_NEAR(rb->velocity().x, 10.0f * (1.0f - 2.0f * 0.02f), 1e-4f);
  // Kinematic bodies ignore forces and velocities.
  rb->setKinematic(true);
  rb->AddForce({0.0f, 0.0f, 8.0f}, ForceMode::Impulse);
  rb->setVelocity({0.0f, 3.0f, 0.0f});
  // The 9.6 left from the drag step must be gone too, with no step taken in between.
  EXPECT_EQ(rb->velocity(), Vec3(0.0f));
}

TEST_F(PhysicsBodyTest, ADynamicBodyFallsUnderGravityAndRestsOnAStaticBox) {
  Ground();
  GameObject* ball = Object("Ball", {0.0f, 2.0f, 0.0f});
  Rigidbody* rb = Body(ball);
  Sphere(ball, 0.11f);
  EXPECT_EQ(Physics::gravity(), Vec3(0.0f, -9.81f, 0.0f));

  Step(10);
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 0.05f);
  EXPECT_LT(ball->transform().position().y, 2.0f - 0.15f);
  // With the first 10 steps this makes 3 seconds. The fall of 1.89 takes about 0.62 of them, so
  // the ball has long been at rest when it is measured.
  Step(140);
  EXPECT_NEAR(ball->transform().position().y, 0.11f, 0.01f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
  // It never falls asleep: a push long after landing moves it.
  rb->AddForce({1.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
  Step(5);
  EXPECT_GT(ball->transform().position().x, 0.05f);
}

TEST_F(PhysicsBodyTest, FrictionlessRoundBodiesRestOnBoxesWithoutCreeping) {
  Ground();
  GameObject* player = Object("Player", {0.0f, 0.0f, 0.0f});
  Body(player)->setFreezeRotation(true);
  Capsule(player)->setFriction(0.0f);
  auto* log = player->AddComponent<ContactLog>();
  GameObject* ball = Object("Ball", {3.0f, 0.11f, 0.0f});
  Body(ball, 0.45f);
  Sphere(ball, 0.11f)->setFriction(0.0f);
  // A ramp tilted about x: a ball on it slides down the fall line only.
  GameObject* ramp = Object("Ramp", {-5.0f, 1.0f, 0.0f});
  ramp->transform().setRotation(math::Euler({20.0f, 0.0f, 0.0f}));
  Box(ramp, {2.0f, 0.2f, 6.0f});
  // Half the ramp's thickness plus the ball's radius, 0.1 + 0.3 = 0.4 along the ramp's normal,
  // starts the ball just touching the surface.
  GameObject* slider = Object("Slider", ramp->transform().position() + ramp->transform().up() * 0.4f);
  Body(slider);
  Sphere(slider, 0.3f)->setFriction(0.0f);
  const Vec3 start = slider->transform().position();

  // Ten seconds let even a tiny sideways error per step add up beyond the 1e-5 allowed below.
  Step(500);
  EXPECT_NEAR(glm::length(player->transform().position()), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(ball->transform().position() - Vec3(3.0f, 0.11f, 0.0f)), 0.0f, 1e-5f);
  ASSERT_FALSE(log->collisions.empty());
  EXPECT_EQ(log->collisions[0].normal, Vec3(0.0f, 1.0f, 0.0f));
  const Vec3 slid = slider->transform().position() - start;
  EXPECT_GT(glm::length(slid), 1.0f);
  EXPECT_NEAR(slid.x, 0.0f, 1e-6f);
}

TEST_F(PhysicsBodyTest, ABallPutDeepInsideABoxLeavesThroughTheNearestFace) {
  GameObject* block = Object("Block", {0.0f, 0.0f, 0.0f});
  Box(block, {4.0f, 4.0f, 4.0f});
  GameObject* ball = Object("Ball", {0.3f, -0.2f, 1.5f});  // nearest the +z face
  Body(ball, 1.0f, false);
  Sphere(ball, 0.2f);
  Step(30);
  const Vec3 p = ball->transform().position();
  // The +z face is 0.5 away, against 1.7 for +x and 1.8 for -y. Clear of it the centre is at 2 +
  // 0.2, less 0.02 for overlap the solver may leave. Without gravity, x and y must stay as they
  // were.
  EXPECT_GT(p.z, 2.0f + 0.2f - 0.02f);
  EXPECT_NEAR(p.x, 0.3f, 1e-4f);
  EXPECT_NEAR(p.y, -0.2f, 1e-4f);
}

TEST_F(PhysicsBodyTest, AKinematicBodyFollowsItsTransformAndIsNotPushed) {
  Ground();
  // A kinematic slab with a heavy box dropped on it.
  GameObject* slab = Object("Slab", {0.0f, 1.0f, 0.0f});
  Rigidbody* slabBody = Body(slab);
  slabBody->setKinematic(true);
  Box(slab, {2.0f, 0.2f, 2.0f});
  GameObject* crate = Object("Crate", {0.0f, 2.0f, 0.0f});
  Body(crate, 100.0f);
  Box(crate, Vec3(0.5f));
  // A kinematic pusher driven along x into a light ball.
  GameObject* pusher = Object("Pusher", {5.0f, 0.5f, 0.0f});
  Body(pusher)->setKinematic(true);
  Box(pusher, Vec3(1.0f));
  // The pusher's face is at 5.5 and the ball's near side at 5.7, so they meet after about four
  // moves of 0.05.
  GameObject* ball = Object("Ball", {6.2f, 0.5f, 0.0f});
  Body(ball, 0.5f);
  Sphere(ball, 0.5f);

  for (int i = 0; i < 60; ++i) {
    pusher->transform().Translate({0.05f, 0.0f, 0.0f});  // 2.5 units per second
    Step();
  }
  EXPECT_EQ(slab->transform().position(), Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_NEAR(crate->transform().position().y, 1.1f + 0.25f, 0.02f);  // resting on the slab
  EXPECT_NEAR(pusher->transform().position().x, 5.0f + 3.0f, 1e-4f);
  // Touching puts the centres 0.5 + 0.5 = 1 apart, and 0.9 allows for some overlap.
  EXPECT_GT(ball->transform().position().x, pusher->transform().position().x + 0.9f);
  EXPECT_NEAR(slabBody->velocity().y, 0.0f, 1e-4f);
  // Nobody set this velocity: it follows from the transform's motion, 0.05 / 0.02 = 2.5.
  EXPECT_NEAR(pusher->GetComponent<Rigidbody>()->velocity().x, 2.5f, 0.01f);

  // Turned dynamic, the slab falls; turned kinematic again it holds still.
  slabBody->setKinematic(false);
  Step(10);
  EXPECT_LT(slab->transform().position().y, 0.95f);
  slabBody->setKinematic(true);
  Vec3 held = slab->transform().position();
  Step(10);
  // Exact equality: the speed gained while falling must not carry the slab on once it is
  // kinematic.
  EXPECT_EQ(slab->transform().position(), held);
}

TEST_F(PhysicsBodyTest, FrictionAndBouncinessTakeTheLowerAndTheHigherOfThePair) {
  Ground();
  auto slide = [&](float friction, float x) {
    GameObject* g = Object("Slider", {x, 0.25f, 0.0f});
    Rigidbody* rb = Body(g);
    // With rotation locked, friction can only slow the box, not tip it over.
    rb->setFreezeRotation(true);
    Box(g, Vec3(0.5f))->setFriction(friction);
    rb->setVelocity({0.0f, 0.0f, 3.0f});
    return rb;
  };
  // The lower of the pair is 0 whatever the ground has, so this box must keep its speed for all 60
  // steps.
  Rigidbody* slippery = slide(0.0f, 0.0f);
  Rigidbody* rough = slide(0.6f, 3.0f);
  GameObject* ball = Object("Ball", {6.0f, 1.0f, 0.0f});
  Rigidbody* ballBody = Body(ball);
  Sphere(ball, 0.2f)->setBounciness(0.8f);  // the ground has none

  float top = 0.0f;
  bool landed = false;
  for (int i = 0; i < 60; ++i) {
    Step();
    float y = ball->transform().position().y;
    // Waiting for an upward speed keeps the drop height of 1.0 out of top. The ball lands at about
    // 3.96 and leaves at 0.8 times that, about 3.2, enough to rise roughly 0.5.
    if (ballBody->velocity().y > 1.0f) landed = true;
    if (landed) top = std::max(top, y);
  }
  EXPECT_NEAR(slippery->velocity().z, 3.0f, 0.01f);
  EXPECT_LT(rough->velocity().z, 0.5f);
  EXPECT_GT(top, 0.2f + 0.3f);  // bounced back up well over half its fall of 0.8
}

TEST_F(PhysicsBodyTest, AFastSmallBallDoesNotPassThroughAThinWall) {
  GameObject* wall = Object("Wall", {0.0f, 1.0f, 5.0f});
  Box(wall, {4.0f, 4.0f, 0.1f});
  GameObject* ball = Object("Ball", {0.0f, 1.0f, 0.0f});
  Rigidbody* rb = Body(ball, 0.45f, false);
  Sphere(ball, 0.11f);
  // At 44.4 units per second the ball covers 0.89 per step, while wall and ball together are only
  // 0.1 + 0.22 = 0.32 thick. Checking for overlap only at the end of each step could miss the
  // wall.
  rb->AddForce({0.0f, 0.0f, 20.0f}, ForceMode::Impulse);  // 44 units per second
  Step(20);
  EXPECT_LT(ball->transform().position().z, 5.0f);
}

TEST_F(PhysicsBodyTest, MovingTheTransformTeleportsADynamicBody) {
  GameObject* g = Object("Body", {0.0f, 5.0f, 0.0f});
  Rigidbody* rb = Body(g, 1.0f, false);
  Sphere(g, 0.5f);
  rb->setVelocity({1.0f, 0.0f, 0.0f});
  Step();
  g->transform().setPosition({10.0f, 5.0f, 0.0f});
  Step();
  // The step starts from the new place with the old velocity: 10 + 1 * 0.02.
  EXPECT_NEAR(g->transform().position().x, 10.02f, 1e-4f);
  rb->setPosition({-3.0f, 1.0f, 0.0f});
  EXPECT_EQ(rb->position(), Vec3(-3.0f, 1.0f, 0.0f));
  Step();
  EXPECT_NEAR(g->transform().position().x, -2.98f, 1e-4f);
  // Neither jump may be read as motion, unlike the moves of a kinematic body, which give it a
  // velocity.
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsBodyTest, TheRotationLockKeepsABodyUprightAgainstOffCentreHits) {
  Ground();
  auto drop = [&](const char* name, float x, bool freeze) {
    GameObject* g = Object(name, {x, 2.0f, 0.0f});
    Body(g)->setFreezeRotation(freeze);
    Capsule(g);
    // A static block under one edge tips an unlocked capsule over.
    GameObject* block = Object(std::string(name) + "Block", {x + 0.35f, 0.25f, 0.0f});
    Box(block, Vec3(0.5f));
    return g;
  };
  GameObject* locked = drop("Locked", 0.0f, true);
  GameObject* free = drop("Free", 5.0f, false);
  locked->GetComponent<Rigidbody>()->setAngularVelocity({0.0f, 0.0f, 3.0f});  // ignored
  Step(100);
  EXPECT_NEAR(math::Angle(locked->transform().up(), math::kUp), 0.0f, 0.01f);
  // The free capsule shows that the blow does tip a body, so the locked one is not upright for
  // lack of a push.
  EXPECT_GT(math::Angle(free->transform().up(), math::kUp), 10.0f);
}

TEST_F(PhysicsBodyTest, NothingStepsWhileTheTimeScaleIsZero) {
  GameObject* g = Object("Body", {0.0f, 5.0f, 0.0f});
  Rigidbody* rb = Body(g);
  Sphere(g, 0.5f);
  // Two steps first, so the body is already falling when time stops and a frozen position means
  // something.
  Step(2);
  long steps = world().steps();
  Vec3 p = g->transform().position();
  Time::setTimeScale(0.0f);
  Step(20);
  EXPECT_EQ(world().steps(), steps);
  EXPECT_EQ(g->transform().position(), p);
  // Stepping by hand while frozen does nothing either.
  world().FixedStep(0.02f);
  EXPECT_EQ(world().steps(), steps);
  Time::setTimeScale(1.0f);
  Step();
  // Exactly one more: the 20 frozen frames are not made up for later.
  EXPECT_EQ(world().steps(), steps + 1);
  EXPECT_LT(rb->velocity().y, -0.1f);
}

TEST_F(PhysicsBodyTest, TheSameInputsGiveTheSameMotion) {
  auto run = [](std::vector<Vec3>& out) {
    Engine e;
    InstallPhysics(e);
    Scene& s = e.NewScene("Repeat");
    GameObject* ground = s.CreateGameObject("Ground");
    ground->transform().setPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->setSize({40.0f, 1.0f, 40.0f});
    std::vector<GameObject*> balls;
    for (int i = 0; i < 6; ++i) {
      GameObject* g = s.CreateGameObject("Ball");
      // Neighbours start about 0.77 apart, more than the 0.6 of two radii, and are shifted
      // sideways so that they can strike off centre as they pile up.
      g->transform().setPosition({0.3f * static_cast<float>(i), 1.0f + 0.7f * static_cast<float>(i), 0.1f * i});
      g->AddComponent<Rigidbody>();
      g->AddComponent<SphereCollider>()->setRadius(0.3f);
      balls.push_back(g);
    }
    balls[0]->GetComponent<Rigidbody>()->AddForce({3.0f, 0.0f, 1.0f}, ForceMode::Impulse);
    for (int i = 0; i < 120; ++i) e.Frame(0.02f);
    for (GameObject* g : balls) out.push_back(g->transform().position());
  };
  std::vector<Vec3> first, second;
  run(first);
  run(second);
  // Compared bit for bit in effect, without a tolerance, since a small drift between runs is what
  // this has to catch.
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace physics_test
