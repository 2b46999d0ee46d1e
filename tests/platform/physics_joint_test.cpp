// The fixed joint: holding two bodies at their connected pose, the mass scale,
// collision between the joined pair, re-targeting and removal.
#include "physics_fixture.h"

namespace physics_test {
namespace {

class PhysicsJointTest : public PhysicsTest {
 protected:
  // Two floating unit-mass balls, A at x = 0 and B at x = 1.
  void SetUp() override {
    a = Object("A", {0.0f, 3.0f, 0.0f});
    bodyA = Body(a, 1.0f, false);
    Sphere(a, 0.3f);
    b = Object("B", {1.0f, 3.0f, 0.0f});
    bodyB = Body(b, 1.0f, false);
    Sphere(b, 0.3f);
  }
  FixedJoint* Join(float massScale = 1.0f) {
    auto* j = a->AddComponent<FixedJoint>();
    j->setConnectedBody(bodyB);
    j->setEnableCollision(false);
    j->setConnectedMassScale(massScale);
    return j;
  }
  Vec3 Offset() const { return b->transform().position() - a->transform().position(); }

  GameObject* a = nullptr;
  GameObject* b = nullptr;
  Rigidbody* bodyA = nullptr;
  Rigidbody* bodyB = nullptr;
};

TEST_F(PhysicsJointTest, TheJointKeepsTwoBodiesTogetherAtTheirConnectedPose) {
  Join();
  bodyB->setVelocity({0.0f, 0.0f, 3.0f});
  Step(50);
  Vec3 d = Offset();
  EXPECT_NEAR(d.x, 1.0f, 1e-3f);
  EXPECT_NEAR(d.y, 0.0f, 1e-3f);
  EXPECT_NEAR(d.z, 0.0f, 1e-3f);
  // The pair shares the momentum: both move on at 1.5.
  EXPECT_NEAR(a->transform().position().z, 1.5f, 0.05f);
  EXPECT_NEAR(bodyA->velocity().z, 1.5f, 1e-3f);
  EXPECT_NEAR(bodyB->velocity().z, 1.5f, 1e-3f);

  // Under gravity on the ground the pair stays joined too.
  Ground();
  bodyA->setUseGravity(true);
  bodyB->setUseGravity(true);
  Step(100);
  EXPECT_NEAR(glm::length(Offset()), 1.0f, 0.01f);
  EXPECT_NEAR(a->transform().position().y, 0.3f, 0.02f);
}

TEST_F(PhysicsJointTest, TheConnectedMassScaleMakesThisBodyFollowThePartner) {
  Join(5.0f);
  bodyA->setVelocity({6.0f, 0.0f, 0.0f});
  Step();
  // Momentum with B counted five times heavier: 6 = (1 + 5) v.
  EXPECT_NEAR(bodyA->velocity().x, 1.0f, 1e-3f);
  EXPECT_NEAR(bodyB->velocity().x, 1.0f, 1e-3f);
  bodyB->setVelocity({0.0f, 0.0f, 6.0f});
  Step();
  EXPECT_NEAR(bodyA->velocity().z, 5.0f, 1e-3f);
}

TEST_F(PhysicsJointTest, JoinedBodiesCollideOnlyWhenTheJointAllowsIt) {
  // Overlapping balls: joined without collision they stay put and hear nothing.
  b->transform().setPosition({0.4f, 3.0f, 0.0f});
  auto* log = a->AddComponent<ContactLog>();
  FixedJoint* joint = Join();
  Step(10);
  EXPECT_NEAR(Offset().x, 0.4f, 1e-3f);
  EXPECT_TRUE(log->collisions.empty());
  joint->setEnableCollision(true);
  Step(10);
  EXPECT_EQ(log->collisions.size(), 1u);
}

TEST_F(PhysicsJointTest, RetargetingAndDestroyingTheJoint) {
  GameObject* c = Object("C", {0.0f, 3.0f, 2.0f});
  Rigidbody* bodyC = Body(c, 1.0f, false);
  Sphere(c, 0.3f);
  FixedJoint* joint = Join(1000.0f);
  Step();
  // Joined again, to C: B no longer drags A, C does.
  joint->setConnectedBody(bodyC);
  bodyB->setVelocity({0.0f, 5.0f, 0.0f});
  bodyC->setVelocity({4.0f, 0.0f, 0.0f});
  Step(10);
  EXPECT_NEAR(a->transform().position().y, 3.0f, 1e-3f);
  Vec3 toC = c->transform().position() - a->transform().position();
  EXPECT_NEAR(toC.x, 0.0f, 1e-3f);
  EXPECT_NEAR(toC.z, 2.0f, 1e-3f);
  // Destroyed, the joint holds nothing.
  scene->Destroy(joint);
  Step();
  bodyC->setVelocity({0.0f, 0.0f, 0.0f});
  float x = a->transform().position().x;
  Step(10);
  EXPECT_EQ(a->GetComponent<FixedJoint>(), nullptr);
  EXPECT_GT(a->transform().position().x, x + 0.5f);  // A keeps its own speed
}

// Player-like capsules joined one behind the other and driven at a wall: the
// joint is solved with the contacts, so neither is pushed into the wall.
TEST_F(PhysicsTest, JoinedBodiesDrivenAtAWallStayOutsideIt) {
  Ground();
  GameObject* wall = Object("Wall", {3.2f, 0.6f, 0.0f});
  Box(wall, {0.4f, 1.2f, 10.0f});  // its face at x = 3
  struct Case {
    float massScale;
    bool driveFront, driveBack;
  } cases[] = {{1.0f, true, true}, {5.0f, true, true}, {5.0f, false, true}, {5.0f, true, false}};
  for (const Case& c : cases) {
    GameObject* front = Object("Front", {0.0f, 0.0f, 0.0f});
    GameObject* back = Object("Back", {-0.8f, 0.0f, 0.1f});
    Rigidbody* rf = Body(front);
    Rigidbody* rb = Body(back);
    for (Rigidbody* r : {rf, rb}) r->setFreezeRotation(true);
    Capsule(front);
    Capsule(back);
    auto* joint = back->AddComponent<FixedJoint>();
    joint->setConnectedBody(rf);
    joint->setConnectedMassScale(c.massScale);
    // The first impact at 8 m/s sinks in for a step, as any body's would;
    // from then on the pair is held against the wall.
    float deepest = 0.0f;
    for (int i = 0; i < 100; ++i) {
      for (auto [r, on] : {std::pair{rf, c.driveFront}, std::pair{rb, c.driveBack}})
        if (on) r->setVelocity({8.0f, r->velocity().y, 0.0f});
      Step();
      if (i >= 40) deepest = std::max(deepest, front->transform().position().x + 0.3f - 3.0f);
    }
    EXPECT_LT(deepest, 0.02f) << "mass scale " << c.massScale << ", front driven " << c.driveFront;
    EXPECT_GT(front->transform().position().x, 2.5f) << "the pair reached the wall";
    Vec3 d = front->transform().position() - back->transform().position();
    EXPECT_NEAR(d.x, 0.8f, 0.03f) << "still joined";
    EXPECT_NEAR(d.z, -0.1f, 0.03f);
    scene->Destroy(front);
    scene->Destroy(back);
    Step();
  }
}

}  // namespace
}  // namespace physics_test
