// The ground test, jumps from a run and the pull while airborne.
#include <gtest/gtest.h>

#include "game_test_support.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"

using namespace football;
using engine::Vec3;

namespace {

class GravityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pitch.Seconds(0.5f);
    a1 = pitch.Get<PlayerController>("A_1");
    a1->IsIA = false;                                             // a person drives A_1: no agent holds it to the mesh
    a1->transform().setRotation(engine::math::Euler(0, 180, 0));  // a free run ahead
    pitch.Step();
    g = a1->Gravity();
  }
  float CapsuleHeight() const { return a1->GetComponent<engine::CapsuleCollider>()->height(); }
  void RunWithJump(int frames, bool jump) {
    for (int i = 0; i < frames; ++i) {
      a1->speed = 1.0f;
      a1->dir = 0.0f;
      a1->Locomotion()->jump = jump;
      pitch.Step();
    }
  }
  test::SmallPitch pitch;
  PlayerController* a1 = nullptr;
  ControllerGravity* g = nullptr;
};

}  // namespace

TEST_F(GravityTest, TheRayFindsGroundOnlyWithinItsLength) {
  // Ground `below` under the feet, ray length `ray`: found?
  struct Case {
    float below, ray;
    bool found;
  } cases[] = {
      {0.1f, 0.25f, true},   // standing or falling: reaches 0.15 below the feet
      {0.1f, 0.1f, false},   // take-off length ends at the feet
      {0.1f, 0.01f, false},  // rising
      {0.2f, 0.25f, false},  // too far for any length
  };
  for (const auto& c : cases) {
    a1->Body()->setKinematic(true);  // hold the body where the case puts it
    a1->transform().setPosition(Vec3(-5, c.below, -10));
    g->groundCheckDistance = c.ray;
    g->UpdateGroundStatus();
    EXPECT_EQ(g->IsGrounded(), c.found) << c.below << " below, ray " << c.ray;
    EXPECT_EQ(a1->AnimatorOf()->applyRootMotion(), c.found);
  }
}

TEST_F(GravityTest, ABodyBelowThePitchIsLiftedToIt) {
  a1->transform().setPosition(Vec3(-5, -0.3f, -10));
  pitch.Step(2);
  EXPECT_NEAR(a1->transform().position().y, 0.0f, 0.02f);
  EXPECT_TRUE(g->IsGrounded());
}

TEST_F(GravityTest, NoJumpFromIdleAndRepeatedJumpsWhileRunning) {
  // Idle: the request never takes off and never lowers the capsule.
  for (int i = 0; i < 30; ++i) {
    a1->Locomotion()->jump = true;
    pitch.Step();
    EXPECT_NEAR(CapsuleHeight(), 1.8f, 1e-5f);
    EXPECT_TRUE(g->IsGrounded());
  }
  // Running with the button held: a jump, a landing, and another jump.
  int takeoffs = 0;
  bool wasGrounded = true;
  float peak = 0.0f;
  for (int i = 0; i < 240; ++i) {
    RunWithJump(1, true);
    peak = std::max(peak, a1->transform().position().y);
    if (wasGrounded && !g->IsGrounded()) ++takeoffs;
    wasGrounded = g->IsGrounded();
    if (!g->IsGrounded()) {
      EXPECT_NEAR(CapsuleHeight(), 0.2f, 1e-5f);
    }
  }
  EXPECT_GE(takeoffs, 2);
  EXPECT_NEAR(peak, 0.5f, 0.1f) << "a jump of about half a metre";
  RunWithJump(120, false);
  EXPECT_TRUE(g->IsGrounded());
  EXPECT_NEAR(CapsuleHeight(), 1.8f, 1e-5f);
}

TEST_F(GravityTest, LandingGivesTheAgentBackOnlyToComputerPlayers) {
  // Jump both players by hand (the gravity record switches the agent off), then land them.
  PlayerController* b1 = pitch.Get<PlayerController>("B_1");
  for (PlayerController* p : {a1, b1}) {
    p->GetComponent<engine::NavMeshAgent>()->updatePosition = false;
    p->transform().setPosition(p->transform().position() + Vec3(0, 2, 0));
  }
  pitch.Seconds(1.5f);
  EXPECT_TRUE(a1->Gravity()->IsGrounded());
  EXPECT_TRUE(b1->Gravity()->IsGrounded());
  EXPECT_FALSE(a1->GetComponent<engine::NavMeshAgent>()->updatePosition);
  EXPECT_TRUE(b1->GetComponent<engine::NavMeshAgent>()->updatePosition);
}

TEST_F(GravityTest, AirborneBodiesFallWithTwiceTheWorldGravity) {
  a1->transform().setPosition(Vec3(-5, 20, -10));
  a1->Body()->setVelocity(Vec3(0));
  pitch.Step(2);  // airborne from here on
  float v0 = a1->Body()->velocity().y;
  pitch.Step(30);  // half a second
  float a = (a1->Body()->velocity().y - v0) / 0.5f;
  EXPECT_NEAR(a, -2.0f * 9.81f, 1.5f);
}
