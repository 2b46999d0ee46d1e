// Who drives a player, whether it is able, tackles on contact, and the goal reset.
#include <gtest/gtest.h>

#include "ai/ai_controller.h"
#include "ball/ball_controller.h"
#include "control/manual_controller.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/ik/biped_ik.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"

using namespace football;
using engine::Vec3;

namespace {
class PlayerControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pitch.Seconds(0.3f);
    a1 = pitch.Get<PlayerController>("A_1");
    a2 = pitch.Get<PlayerController>("A_2");
    b1 = pitch.Get<PlayerController>("B_1");
    b2 = pitch.Get<PlayerController>("B_2");
  }
  bool Stumbling(PlayerController* p) {
    p->Locomotion()->TriggerStumb();
    for (int i = 0; i < 30; ++i) {
      if (p->Locomotion()->inStumble()) return true;
      pitch.Step();
    }
    return false;
  }
  test::SmallPitch pitch;
  PlayerController *a1, *a2, *b1, *b2;
};
}  // namespace

TEST_F(PlayerControllerTest, TheDrivingControllerFollowsTheComputerFlag) {
  a1->IsIA = false;  // human team: the flag decides
  b1->IsIA = false;  // computer team: forced back on
  pitch.Step();
  EXPECT_TRUE(a1->GetComponent<ManualController>()->enabled());
  EXPECT_FALSE(a1->GetComponent<AIController>()->enabled());
  EXPECT_FALSE(a1->Agent()->enabled());
  EXPECT_TRUE(b1->IsIA);
  EXPECT_TRUE(b1->GetComponent<AIController>()->enabled());
  EXPECT_FALSE(b1->GetComponent<ManualController>()->enabled());
  EXPECT_TRUE(b1->Agent()->enabled());
}

TEST_F(PlayerControllerTest, StumblingKeepsHumanTeamsAbleAndNobodyTacklesWhileStumbling) {
  ASSERT_TRUE(Stumbling(a1));
  ASSERT_TRUE(Stumbling(b1));
  EXPECT_TRUE(a1->isOk()) << "a stumbling player of a human team is still able";
  EXPECT_FALSE(b1->isOk());
  // The human-team stumbler keeps looking at the ball; the other does not.
  pitch.Step();
  EXPECT_FLOAT_EQ(a1->BipedIK->solvers.lookAt.IKPositionWeight, 1.0f);
  EXPECT_FLOAT_EQ(b1->BipedIK->solvers.lookAt.IKPositionWeight, 0.0f);
  engine::Collision c;
  c.gameObject = b2->gameObject();
  a1->OnCollisionEnter(c);
  EXPECT_FALSE(a1->AnimatorOf()->GetTrigger("Entry"));
}

TEST_F(PlayerControllerTest, MovingMeansAStrictlyPositiveDrive) {
  struct {
    float speed, dir;
    bool moving;
  } cases[] = {{0, 0, false}, {0, -0.5f, false}, {-1, 0, false}, {0.01f, 0, true}, {0, 0.2f, true}};
  for (auto& c : cases) {
    a1->speed = c.speed;
    a1->dir = c.dir;
    EXPECT_EQ(a1->isMovie(), c.moving) << c.speed << " " << c.dir;
  }
}

TEST_F(PlayerControllerTest, AContactTacklesOnlyForAPlayerThatPassesItsOwnTests) {
  // b1 trips: it never tackles, but a1 still does when they touch.
  b1->Locomotion()->SetTrip();
  engine::Collision toB;
  toB.gameObject = b1->gameObject();
  engine::Collision toA;
  toA.gameObject = a1->gameObject();
  a1->OnCollisionEnter(toB);
  b1->OnCollisionEnter(toA);
  EXPECT_TRUE(a1->AnimatorOf()->GetTrigger("Entry"));
  EXPECT_FALSE(b1->AnimatorOf()->GetTrigger("Entry"));
  // Touching anything but a player does nothing.
  a2->AnimatorOf()->ResetTrigger("Entry");
  engine::Collision toBall;
  toBall.gameObject = pitch.Get("Ball");
  a2->OnCollisionEnter(toBall);
  EXPECT_FALSE(a2->AnimatorOf()->GetTrigger("Entry"));
}

TEST_F(PlayerControllerTest, RealContactBetweenTwoPlayersStartsTheTackle) {
  // Two human-driven players run into each other.
  pitch.KeepPlayersStill();
  // Face to face along z (the computer may have turned them before).
  a1->transform().setRotation(engine::math::kIdentity);
  b1->transform().setPosition(a1->transform().position() + Vec3(0, 0, 3));
  b1->transform().setRotation(engine::math::Euler(0, 180, 0));
  bool tackled = false;
  for (int i = 0; i < 90 && !tackled; ++i) {
    a1->speed = 1.0f;
    a1->dir = b1->dir = b1->speed = 0.0f;
    pitch.Step();
    tackled = a1->Locomotion()->inEntry();
  }
  EXPECT_TRUE(tackled);
}

TEST_F(PlayerControllerTest, AfterEachGoalExactlyOnePlayerGoesBackToItsStart) {
  std::vector<PlayerController*> all = {a1, a2, b1, b2};
  for (auto* p : all) {
    p->Body()->setKinematic(true);  // hold them where they are put
    p->Agent()->updatePosition = false;
  }
  for (int goal = 0; goal < 2; ++goal) {
    for (auto* p : all) p->transform().setPosition(p->StartPosition() + Vec3(0, 0, -8));
    BallController::goal = true;
    pitch.Step();
    EXPECT_FALSE(BallController::goal);
    int home = 0;
    for (auto* p : all) home += engine::math::Distance(p->transform().position(), p->StartPosition()) < 0.01f;
    EXPECT_EQ(home, 1) << "goal " << goal + 1;
  }
}

TEST_F(PlayerControllerTest, PhysicsAndRootMotionRunBeforeTheMatchIsReady) {
  // No game manager: the per-frame work stops, but a player still falls and lands.
  pitch.scene->Destroy(pitch.Get("GameManager"));
  pitch.Step();
  ASSERT_FALSE(GameManager::isReady());
  a1->transform().setPosition(a1->transform().position() + Vec3(0, 3, 0));
  a1->Agent()->updatePosition = false;
  pitch.Seconds(1.5f);
  EXPECT_NEAR(a1->transform().position().y, 0.0f, 0.05f);
  EXPECT_TRUE(a1->Gravity()->IsGrounded());
}
