// Drive values, animation parameters, root motion and the action commands of
// a player built from the game's own template, on a real animator and body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ai/ai_controller.h"
#include "control/manual_controller.h"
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
  // Keeps a drive on a player (the human one by default).
  void Drive(float speed, float dir, float seconds, PlayerController* p = nullptr) {
    if (!p) p = a1;
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
      p->speed = speed;
      p->dir = dir;
      pitch.Step();
    }
  }
  // A computer's player that only the test drives: its controllers go.
  PlayerController* Puppet(const char* name) { return pitch.Puppet(name); }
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
  // A person's player: root motion moves the body. A computer's player: it is
  // written into the agent, which carries the player. Made a puppet before
  // anything happens: left to the computer while the person runs, he would
  // go after the ball, and a move of his left half played keeps his body
  // kinematic; his mate would pass to him.
  PlayerController* puppet = Puppet("B_1");
  Puppet("B_2");
  for (bool computer : {false, true}) {
    SCOPED_TRACE(computer ? "computer" : "person");
    PlayerController* p = computer ? puppet : a1;
    if (!computer) a1->IsIA = false;
    ASSERT_EQ(p->IsIA, computer);
    p->transform().setRotation(engine::math::Euler(0, 180, 0));  // a free run, away from the others
    Drive(1.0f, 0.0f, 1.5f, p);                                  // up to speed
    Vec3 start = p->transform().position();
    Drive(1.0f, 0.0f, 1.0f, p);
    Vec3 end = p->transform().position();
    EXPECT_TRUE(p->Locomotion()->inWalkRun());
    float covered = engine::math::Distance(start, end);
    EXPECT_GT(covered, 5.0f) << "a second at full drive";
    EXPECT_LT(covered, 7.0f);
    EXPECT_LT(end.z, start.z - 5.0f) << "along the facing";
    EXPECT_NEAR(end.y, 0.0f, 0.05f) << "stays on the pitch";
    if (computer) {
      EXPECT_GT(-p->Agent()->velocity().z, 5.0f) << "the agent carries the run";
      Vec3 own = p->Body()->velocity();
      EXPECT_LT(engine::math::Length(Vec3(own.x, 0, own.z)), 0.01f) << "the body adds no motion of its own";
    }
    Drive(0.0f, 0.0f, 1.5f, p);
    EXPECT_TRUE(p->Locomotion()->inIdle());
    EXPECT_LT(engine::math::Length(p->Body()->velocity()), 0.3f);
    if (computer) {
      EXPECT_LT(engine::math::Length(p->Agent()->velocity()), 0.3f);
    }
  }
}

TEST_F(LocomotionTest, DriveValuesReachTheParametersDampedAsTheStateWants) {
  PlayerController* p = Puppet("B_1");
  p->transform().setRotation(engine::math::Euler(0, 180, 0));
  ASSERT_TRUE(p->Locomotion()->inIdle());
  engine::Animator* a = p->AnimatorOf();
  // Standing: the speed is taken at once.
  Drive(1.0f, 0.0f, 1.0f / 60, p);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.0f);
  Drive(1.0f, 0.0f, 1.0f, p);
  ASSERT_TRUE(p->Locomotion()->inWalkRun());
  ASSERT_FALSE(a->IsInTransition(0));
  // Running: speed (0.1 s) and turn rate (the player's angular damp time) are
  // damped, the direction is not. The turn rate aims at the direction over the
  // response time, as the share of it closed over one frame.
  const ControllerLocomotion& tuned = *p->Locomotion();
  const float dt = 1.0f / 60, response = tuned.directionResponseTime, damp = tuned.anguarSpeedDampTime;
  const float rate = 0.4f * (1.0f - std::exp(-dt / response)) / dt;  // about 0.4 / response
  Drive(0.5f, 0.4f, dt, p);
  float speed = a->GetFloat("Speed");
  float turn = a->GetFloat("AngularSpeed");
  EXPECT_GT(speed, 0.85f);
  EXPECT_LT(speed, 0.95f);
  EXPECT_NEAR(turn, rate * (1.0f - std::exp(-dt / damp)), 0.01f) << "one frame of the approach";
  EXPECT_FLOAT_EQ(a->GetFloat("Direction"), 0.4f);
  Drive(0.5f, 0.4f, 1.5f, p);
  EXPECT_NEAR(a->GetFloat("Speed"), 0.5f, 0.01f);
  EXPECT_NEAR(a->GetFloat("AngularSpeed"), rate, 0.05f);

  // A turn on the spot in the sprint keeps the direction it started with.
  ControllerLocomotion* l = p->Locomotion();
  l->motionType = LocomotionType::soccer;
  Drive(10.0f, 0.0f, 1.0f, p);
  ASSERT_EQ(a->GetCurrentAnimatorStateInfo(0).IsName("Locomotion.Sprint"), true);
  bool turned = false;
  for (int i = 0; i < 60 && !turned; ++i) {
    Drive(10.0f, -170.0f, 1.0f / 60, p);
    turned = l->inTurn();
  }
  ASSERT_TRUE(turned);
  float held = a->GetFloat("Direction");
  Drive(10.0f, 0.0f, 0.2f, p);
  ASSERT_TRUE(l->inTurn());
  EXPECT_NEAR(a->GetFloat("Direction"), held, 0.01f);
}

TEST_F(LocomotionTest, DirectionFunctionsFollowTheMotionType) {
  // A1 faces +z, the camera looks along +z too: a stick to the right is the player's right.
  a1->transform().setRotation(engine::math::kIdentity);
  struct Case {
    LocomotionType type;
    Vec3 axis;       // GetDirectionAxis(1, 0)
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
  ASSERT_TRUE(ReachState(0, "Idle"));
  a1->Gravity()->m_IsGrounded = false;
  a1->Body()->setVelocity(Vec3(0, 3.0f, 0));
  float leg = anim->GetFloat("JumpLeg");
  loco->DoAnimator(0.5f, 0.0f, false, false);
  EXPECT_NEAR(anim->GetFloat("Jump"), 3.0f, 1e-4f);
  EXPECT_FLOAT_EQ(anim->GetFloat("JumpLeg"), leg);
  EXPECT_TRUE(loco->inAir()) << "the gravity record decides, not the Airborne state";
}

TEST_F(LocomotionTest, AKinematicComputerPlayerFollowsTheRootAndStopsItsAgent) {
  PlayerController* b1 = Puppet("B_1");
  ASSERT_TRUE(b1->IsIA);
  b1->transform().setRotation(engine::math::Euler(0, 180, 0));  // the computer may have turned him meanwhile
  b1->Agent()->setVelocity(Vec3(2, 0, 0));
  b1->SetKinematic();
  EXPECT_FALSE(b1->FovBallTryger->enabled());
  // The slide lunges 4 m along the facing (-z): the kinematic body goes with it.
  Vec3 p = b1->transform().position();
  ASSERT_TRUE(b1->Locomotion()->TriggerActionTwo());
  float agentSpeed = 0.0f;
  for (int i = 0; i < 60; ++i) {
    pitch.Step();
    agentSpeed = std::max(agentSpeed, engine::math::Length(b1->Agent()->velocity()));
    EXPECT_EQ(b1->transform().position(), b1->AnimatorOf()->rootPosition());
  }
  EXPECT_TRUE(b1->Body()->isKinematic());
  EXPECT_FLOAT_EQ(agentSpeed, 0.0f);
  Vec3 moved = b1->transform().position() - p;
  EXPECT_NEAR(moved.z, -4.0f, 0.3f);
  EXPECT_NEAR(moved.x, 0.0f, 0.05f);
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
