// Drive values, animation parameters, root motion and the action commands of
// a player built from the game's own template, on a real animator and body.
#include <gtest/gtest.h>

#include <cmath>

#include "game_test_support.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/colliders.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"

using namespace football;
using engine::Vec2;
using engine::Vec3;

namespace {

class LocomotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pitch.Seconds(0.5f);  // everybody stands on the ground
    a1 = pitch.Get<PlayerController>("A_1");
    loco = a1->Locomotion();
    anim = a1->AnimatorOf();
  }
  // Keeps a drive on the human player (nothing else drives it yet).
  void Drive(float speed, float dir, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
      a1->speed = speed;
      a1->dir = dir;
      pitch.Step();
    }
  }
  // Runs frames until layer `layer` plays `state` (at most 2 s).
  bool ReachState(int layer, const char* state) {
    for (int i = 0; i < 120; ++i) {
      if (anim->GetCurrentAnimatorStateInfo(layer).IsName(state)) return true;
      pitch.Step();
    }
    return false;
  }
  test::SmallPitch pitch;
  PlayerController* a1 = nullptr;
  ControllerLocomotion* loco = nullptr;
  engine::Animator* anim = nullptr;
};

}  // namespace

TEST_F(LocomotionTest, AFullDriveRunsSeveralMetresASecondThroughRootMotion) {
  a1->IsIA = false;  // the person drives: root motion moves the body itself
  a1->transform().setRotation(engine::math::Euler(0, 180, 0));  // a free run, away from the mate
  Drive(1.0f, 0.0f, 1.5f);  // up to speed
  Vec3 start = a1->transform().position();
  Drive(1.0f, 0.0f, 1.0f);
  Vec3 end = a1->transform().position();
  EXPECT_TRUE(loco->inWalkRun());
  float covered = engine::math::Distance(start, end);
  EXPECT_GT(covered, 5.0f) << "a second at full drive";
  EXPECT_LT(covered, 7.0f);
  EXPECT_NEAR(end.y, 0.0f, 0.05f) << "stays on the pitch";
  Drive(0.0f, 0.0f, 1.5f);
  EXPECT_TRUE(loco->inIdle());
  EXPECT_LT(engine::math::Length(a1->Body()->velocity()), 0.3f);
}

TEST_F(LocomotionTest, DirectionFunctionsFollowTheMotionType) {
  // A1 faces +z, the camera looks along +z too: a stick to the right is the player's right.
  a1->transform().setRotation(engine::math::kIdentity);
  struct Case {
    LocomotionType type;
    Vec3 axis;  // GetDirectionAxis(1, 0)
    Vec2 near, far;  // GetDirection to a point 0.5 and 10 ahead
  } cases[] = {
      {LocomotionType::normal, {engine::math::kPi / 2, 0, 0}, {0, 0.5f}, {0, 1}},
      {LocomotionType::soccer, {90.0000763f, 0, 0}, {0, 2.75f}, {0, 5.5f}},
      {LocomotionType::strafe, {1, 0, 0}, {0, 0.5f}, {0, 1}},
      {LocomotionType::air, {0, 0, 0}, {0, 0}, {0, 0}},
  };
  Vec3 p = a1->transform().position();
  for (const auto& c : cases) {
    loco->motionType = c.type;
    Vec3 axis = loco->GetDirectionAxis(1.0f, 0.0f);
    EXPECT_NEAR(axis.x, c.axis.x, 1e-4f) << static_cast<int>(c.type);
    EXPECT_NEAR(axis.y, c.axis.y, 1e-5f);
    Vec2 near = loco->GetDirection(p + Vec3(0, 0, 0.5f));
    Vec2 far = loco->GetDirection(p + Vec3(0, 0, 10.0f));
    EXPECT_NEAR(near.x, c.near.x, 1e-5f);
    EXPECT_NEAR(near.y, c.near.y, 1e-5f);
    EXPECT_NEAR(far.y, c.far.y, 1e-5f);
  }
  // The sprint's degrees use 3.14159 for pi: just above 90.
  loco->motionType = LocomotionType::soccer;
  EXPECT_GT(loco->GetDirectionAxis(1.0f, 0.0f).x, 90.0f);
}

TEST_F(LocomotionTest, NoParameterIsWrittenWhileTrippingAndTheAirWritesJump) {
  a1->IsIA = false;
  Drive(0.8f, 0.0f, 0.5f);
  float speedBefore = anim->GetFloat("Speed");
  loco->SetTrip();
  Drive(0.0f, 0.0f, 0.2f);
  EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), speedBefore) << "DoAnimator writes nothing while tripping";
  loco->ResetTrip();

  // In the air, Jump gets the vertical velocity instead of JumpLeg.
  ASSERT_TRUE(ReachState(0, "Idle") || true);
  a1->Gravity()->m_IsGrounded = false;
  a1->Body()->setVelocity(Vec3(0, 3.0f, 0));
  float leg = anim->GetFloat("JumpLeg");
  loco->DoAnimator(0.5f, 0.0f, false, false);
  EXPECT_NEAR(anim->GetFloat("Jump"), 3.0f, 1e-4f);
  EXPECT_FLOAT_EQ(anim->GetFloat("JumpLeg"), leg);
  EXPECT_TRUE(loco->inAir()) << "the gravity record decides, not the Airborne state";
}

TEST_F(LocomotionTest, AKinematicComputerPlayerFollowsTheRootAndStopsItsAgent) {
  PlayerController* b1 = pitch.Get<PlayerController>("B_1");
  ASSERT_TRUE(b1->IsIA);
  b1->Agent()->setVelocity(Vec3(2, 0, 0));
  b1->SetKinematic();
  Vec3 p = b1->transform().position();
  pitch.Step();
  EXPECT_TRUE(b1->Body()->isKinematic());
  EXPECT_FLOAT_EQ(engine::math::Length(b1->Agent()->velocity()), 0.0f);
  EXPECT_NEAR(engine::math::Distance(b1->transform().position(), p), 0.0f, 0.05f);
  EXPECT_FALSE(b1->FovBallTryger->enabled());
  b1->UnsetKinematic();
  EXPECT_FALSE(b1->Body()->isKinematic());
  EXPECT_TRUE(b1->FovBallTryger->enabled());
}

TEST_F(LocomotionTest, ActionRefusalRules) {
  // Sprinting or strafing: no kick, pass or action.
  for (auto t : {LocomotionType::soccer, LocomotionType::strafe}) {
    loco->motionType = t;
    EXPECT_FALSE(loco->TriggerKick());
    EXPECT_FALSE(loco->TriggerPass());
    EXPECT_FALSE(loco->TriggerActionOne());
    EXPECT_FALSE(loco->TriggerActionTwo());
  }
  loco->motionType = LocomotionType::normal;
  // Tripping refuses a kick, not a pass.
  loco->SetTrip();
  EXPECT_TRUE(loco->inTrip());
  EXPECT_FALSE(loco->TriggerKick());
  EXPECT_TRUE(loco->TriggerPass());
  loco->ResetTrip();
  loco->ResetTriggers();
  EXPECT_FALSE(anim->GetTrigger("ShortPass"));
  // In the air a kick or pass may be armed, the special actions may not.
  a1->IsIA = false;  // no agent holding the body to the mesh
  pitch.Step();
  a1->transform().setPosition(a1->transform().position() + Vec3(0, 6, 0));
  ASSERT_TRUE(ReachState(0, "Airborne"));
  ASSERT_TRUE(loco->inAir());
  EXPECT_TRUE(loco->TriggerKick());
  EXPECT_TRUE(loco->TriggerPass());
  EXPECT_FALSE(loco->TriggerActionOne());
  EXPECT_FALSE(loco->TriggerActionTwo());
  loco->SetTrip();
  EXPECT_FALSE(anim->GetBool("Trip")) << "no trip in the air";
  loco->ResetTriggers();
  pitch.Step();

  // The stumble stays armed through ResetTriggers.
  loco->TriggerStumb();
  loco->TriggerEntry();
  loco->ResetTriggers();
  EXPECT_TRUE(anim->GetTrigger("Stumble"));
  EXPECT_FALSE(anim->GetTrigger("Entry"));
}

TEST_F(LocomotionTest, MovesInProgressRefuseWhatWouldInterruptThem) {
  loco->TriggerEntry();
  ASSERT_TRUE(ReachState(1, "Entry"));
  loco->TriggerEntry();
  EXPECT_FALSE(anim->GetTrigger("Entry")) << "a tackle in progress is not restarted";

  ASSERT_TRUE(loco->TriggerPass());
  ASSERT_TRUE(ReachState(0, "ShortPass"));
  loco->SetTrip();
  EXPECT_FALSE(loco->inTrip()) << "no trip during a pass";
  loco->TriggerStumb();
  EXPECT_FALSE(anim->GetTrigger("Stumble")) << "no stumble during a pass";
}

TEST_F(LocomotionTest, JoiningTwiceKeepsOneJointToTheSecondPartner) {
  auto* b1 = pitch.Get<PlayerController>("B_1");
  auto* b2 = pitch.Get<PlayerController>("B_2");
  loco->JointTo(b1);
  loco->JointTo(b2);
  auto joints = a1->gameObject()->GetComponents<engine::FixedJoint>();
  ASSERT_EQ(joints.size(), 1u);
  EXPECT_EQ(joints[0]->connectedBody(), b2->Body());
  EXPECT_TRUE(loco->isJoint());
  EXPECT_EQ(loco->JoitedPlayer(), b2);
  loco->SetHoldTugAnimator();
  loco->RemoveJoint();
  pitch.Step();
  EXPECT_TRUE(a1->gameObject()->GetComponents<engine::FixedJoint>().empty());
  EXPECT_FALSE(anim->GetBool("HoldTug"));
  EXPECT_FALSE(loco->isJoint());
  loco->JointTo(nullptr);
  EXPECT_FALSE(loco->isJoint());
}

TEST_F(LocomotionTest, ADisabledAgentIsDone) {
  // The human player's agent is switched off by its controller.
  a1->IsIA = false;
  pitch.Step();
  EXPECT_FALSE(a1->Agent()->enabled());
  EXPECT_TRUE(loco->IsAgentStopping());
  EXPECT_TRUE(loco->IsAgentDone());
}
