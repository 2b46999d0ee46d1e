// The step every computer behaviour shares: the meters, a stumble that holds
// the player still, forced moves, and the stop.
#include <gtest/gtest.h>

#include "ai/ai_controller.h"
#include "ai/soccer_ai_generic.h"
#include "ball/ball_controller.h"
#include "game_test_support.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "player/player_controller.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

using namespace football;
using engine::Vec3;

namespace {
// The fixture and four tests drive one computer player, B_1, on a small pitch. SetUp turns his
// mate into a puppet, lets the scene run and then fetches his player and his AI controller. Each
// test arranges a state through the locomotion, a forced move or ball ownership, then either steps
// the pitch or calls UpdateHandleStates or Stop by hand. The results are read back from three
// places that have to agree: the behaviour, the locomotion and the player's own speed and dir.
class BehaviourBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // His mate would take the ball and pass it to him.
    pitch.Puppet("B_2");
    pitch.Step(40);
    b1 = pitch.Get<PlayerController>("B_1");
    ai = b1->GetComponent<AIController>();
  }
  // Looks up the selection on each call, so it follows a change of behaviour, while a reference
  // kept from it stays with the old one. The selection must not be null.
  SoccerAIGeneric& Active() { return *ai->SelectedAIState; }
  // Height is left out: (3, 1, 0) and (0, 0, 4) are 5 apart.
  float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
  test::SmallPitch pitch;
  PlayerController* b1 = nullptr;
  AIController* ai = nullptr;
};
}  // namespace

TEST_F(BehaviourBaseTest, TheSprintDrainsStaminaAndTheHoldMeterFillsOnlyWhileHolding) {
  SkillVar* stamina = PlayerSkillsExtensions::GetSkill_Stamina(b1);
  SkillVar* hold = PlayerSkillsExtensions::GetSkill_BasicActionOne(b1);
  struct Case {
    LocomotionType motion;
    bool holding;
    // These hide the two meters of the same names outside the struct; here they are the expected
    // modes.
    SkillVarMode stamina, hold;
  } cases[] = {
      {LocomotionType::soccer, false, SkillVarMode::autoSubtract, SkillVarMode::autoSubtract},
      {LocomotionType::normal, true, SkillVarMode::autoRegen, SkillVarMode::autoRegen},
      {LocomotionType::strafe, false, SkillVarMode::autoRegen, SkillVarMode::autoSubtract},
  };
  // Stamina follows the motion and drains only for soccer; the other meter follows the hold alone.
  // The strafe row separates them, with one regenerating while the other drains.
  for (const Case& c : cases) {
    SoccerAIGeneric& behaviour = *ai->AIUnselected;
    behaviour.motionType = c.motion;
    if (c.holding) b1->Locomotion()->JointTo(pitch.Get<PlayerController>("A_1"));
    behaviour.UpdateHandleStates();
    EXPECT_EQ(b1->Locomotion()->motionType, c.motion) << "the wanted motion reaches the locomotion";
    EXPECT_EQ(stamina->mode, c.stamina) << static_cast<int>(c.motion);
    EXPECT_EQ(hold->mode, c.hold) << static_cast<int>(c.motion);
    // Also run when no joint was made, so that the hold of the second case cannot reach the third,
    // which expects none.
    b1->Locomotion()->RemoveJoint();
  }
}

TEST_F(BehaviourBaseTest, AStumbleHoldsThePlayerStillAndTheForcedMoveWaitsForItsEnd) {
  const Vec3 target(15, 0, -15);
  ai->GoToPosition(target);
  ai->GoToPosition(Vec3(-15, 0, 15));  // a second one while the first runs is ignored
  ASSERT_TRUE(Active().isForcedGoTo());
  EXPECT_EQ(Active().forceGoTo(), target);
  pitch.Step(10);

  b1->Locomotion()->TriggerStumb();
  // Counts the frames spent in the stumble. The loop waits until it starts, checks each frame of
  // it and leaves on the first frame after it, or after 120 frames.
  int stumbled = 0;
  for (int i = 0; i < 120; ++i) {
    pitch.Step();
    if (!b1->Locomotion()->inStumble()) {
      if (stumbled) break;
      continue;
    }
    ++stumbled;
    EXPECT_FALSE(Active().UpdateHandleStates()) << "nothing else runs while stumbling";
    EXPECT_EQ(b1->speed, 0.0f);
    EXPECT_EQ(b1->dir, 0.0f);
    EXPECT_LT(Flat(b1->Agent()->destination(), b1->transform().position()), 0.5f) << "the agent stands on him";
  }
  // Without this a stumble that never began would pass, as the checks in the loop would not have
  // run.
  ASSERT_GT(stumbled, 10);
  EXPECT_TRUE(Active().isForcedGoTo()) << "the forced move is still on after the stumble";

  Vec3 before = b1->transform().position();
  pitch.Seconds(2.0f);
  EXPECT_LT(Flat(b1->transform().position(), target), Flat(before, target) - 5.0f) << "and goes on";
  pitch.Seconds(4.0f);
  EXPECT_FALSE(Active().isForcedGoTo()) << "over when the agent arrives";
  // The move ends as the agent arrives; the body, a little behind it, stops
  // about a metre and a half short (the turn toward the path decides how much).
  EXPECT_LT(Flat(b1->transform().position(), target), 1.75f);
}

TEST_F(BehaviourBaseTest, AForcedMoveFacingTheBallSidestepsAndEndsWhenThePlayerGetsTheBall) {
  engine::Transform& ball = BallController::instance->transform();
  ai->GoToPosition(Vec3(12, 0, 0), &ball);
  ASSERT_TRUE(Active().isForcedGoTo());
  pitch.Step(30);
  EXPECT_EQ(b1->Locomotion()->motionType, LocomotionType::strafe);
  // The height is zeroed next, so the angle compares headings only and a ball lower than the
  // player's origin adds nothing.
  Vec3 toBall = ball.position() - b1->transform().position();
  toBall.y = 0.0f;
  EXPECT_LT(engine::math::Angle(b1->transform().forward(), toBall), 5.0f) << "facing the ball all along";

  // With the ball the forced move is dropped and the behaviour's own logic runs at once.
  BallController::instance->timeToSetOwner = 1.0f;
  // No frame runs from here to the checks, so the drop cannot come from a later update.
  BallController::SetOwner(b1);
  // Asked by name because Active() may give another behaviour once he has the ball. True here is
  // the opposite of the false returned during a stumble.
  EXPECT_TRUE(ai->AIUnselected->UpdateHandleStates());
  EXPECT_FALSE(ai->AIUnselected->isForcedGoTo());
  EXPECT_EQ(ai->AIUnselected->motionType, LocomotionType::normal);
}

TEST_F(BehaviourBaseTest, StopStandsThePlayerAndReleasesAHold) {
  PlayerController* a1 = pitch.Get<PlayerController>("A_1");
  b1->Locomotion()->JointTo(a1);
  b1->Locomotion()->SetHoldTugAnimator();
  // Every value set up here differs from the one expected after Stop, such as 1.2 against 1, so
  // each check shows a change.
  b1->Locomotion()->SetSpeedMultiplies(1.2f);
  SoccerAIGeneric& behaviour = Active();
  behaviour.motionType = LocomotionType::soccer;
  b1->speed = 5.0f;
  b1->dir = 30.0f;
  behaviour.Stop();
  EXPECT_FALSE(b1->Locomotion()->isJoint());
  EXPECT_FALSE(b1->AnimatorOf()->GetBool("HoldTug"));
  EXPECT_EQ(b1->Locomotion()->speedMultply(), 1.0f);
  EXPECT_EQ(behaviour.motionType, LocomotionType::normal);
  EXPECT_EQ(b1->speed, 0.0f);
  EXPECT_EQ(b1->dir, 0.0f);
  EXPECT_FALSE(behaviour.isForcedGoTo());
  // Exact equality holds because no frame moves him after Stop.
  EXPECT_EQ(behaviour.forceGoTo(), b1->transform().position());
}
