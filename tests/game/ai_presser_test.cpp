// A computer team's selected player on the full match scene: the sprint when
// the ball is far, the slide at an opponent in front of him, the hold of a
// carrier in reach and its end, and the hand-over of the selection. Team_A
// is held still (a person's team nobody drives); Team_B's other players are
// puppets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ai/ai_controller.h"
#include "ai/soccer_ai_selected.h"
#include "ball/ball_controller.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

using namespace football;
using engine::Vec3;

namespace {

// Far from the row at z 30 where SetUp parks everybody, so only the players a case moves here are
// near the presser.
const Vec3 kPresserAt(10, 0, -20);

// Most cases place the men, set the skills and then call Handle_FollowBallState once without
// stepping the match, so each checks a single decision on exact distances. Only the last test lets
// frames run.
class PresserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    match.KeepPlayersStill({}, {CampTeam::Team_A});
    for (int i = 0; i <= 10; ++i) {
      const std::string name = "B_" + std::to_string(i);
      if (name != "B_6") match.Puppet(name.c_str());
    }
    // Manual, so that the selection stays on B_6 while the cases run; the last test switches the
    // mode itself.
    team().selectionMode = GameOptionMode::manual;
    match.Step(40);
    presser = match.P("B_6");
    carrier = match.P("A_6");
    // The row runs along x from -40 in steps of 3, everybody facing +z. The presser and the
    // carrier stand in it too until a case places them.
    float x = -40.0f;
    for (PlayerController* p : GameManager::instance->GetPlayers()) {
      test::MatchScene::Place(p, {x, 0, 30}, {x, 0, 60});
      x += 3.0f;
    }
    GameManager::instance->SelectPlayer(presser);
    ai = presser->GetComponent<AIController>();
    // The selection needs a frame before the controller's current state is compared with
    // AISelected. A fatal failure here keeps the test body from running.
    match.Step();
    ASSERT_EQ(ai->SelectedAIState, ai->AISelected.get());
    behaviour = static_cast<SoccerAISelected*>(ai->AISelected.get());
    slide = PlayerSkillsExtensions::GetSkill_BasicActionTwo(presser);
    hold = PlayerSkillsExtensions::GetSkill_BasicActionOne(presser);
  }
  GameManager::TeamManager& team() { return *GameManager::instance->GetTeamManager(CampTeam::Team_B); }
  // The presser at his spot facing -x (toward Team_A's goal), the ball loose
  // `ahead` metres in front of him (its centre on the ground, so that the
  // distance the presser measures is exactly that).
  void LooseBall(float ahead) {
    test::MatchScene::Place(presser, kPresserAt, kPresserAt - Vec3(1, 0, 0));
    // Released and stopped first, so that nothing carries the ball off the measured spot before
    // the decision.
    BallController::UnsetOwner();
    BallController::instance->rigidbody->setVelocity(Vec3(0.0f));
    BallController::instance->transform().setPosition(kPresserAt - Vec3(ahead, 0, 0));
  }
  // The carrier with the ball `offset` from the presser, facing away.
  void CarrierAt(Vec3 offset) {
    test::MatchScene::Place(presser, kPresserAt, kPresserAt - Vec3(1, 0, 0));
    // Looking at three times the offset turns him along the line away from the presser. The ball
    // lies on the same line at 1.3 times the offset: for 1.5 m to the side, 0.45 m beyond the
    // carrier.
    test::MatchScene::Place(carrier, kPresserAt + offset, kPresserAt + offset * 3.0f);
    test::MatchScene::Give(carrier);
    BallController::instance->transform().setPosition(kPresserAt + offset * 1.3f + Vec3(0, 0.25f, 0));
  }
  // Puts a skill in the wanted state whatever the case before left behind; a spent skill is one
  // whose cooldown has been triggered.
  static void Ready(SkillVar* s, bool ready) {
    if (ready && !s->IsReady()) s->SkillReady();
    if (!ready) s->TriggerCooldown();
  }
  // The animator's flag stands for the grab, so a case can see the decision without waiting for a
  // joint.
  bool HoldFlag() const { return presser->AnimatorOf()->GetBool("HoldTug"); }

  test::FirstRulesMatchScene match;
  PlayerController* presser = nullptr;
  PlayerController* carrier = nullptr;
  AIController* ai = nullptr;
  SoccerAISelected* behaviour = nullptr;
  SkillVar* slide = nullptr;
  SkillVar* hold = nullptr;
};

}  // namespace

TEST_F(PresserTest, HeSprintsBeyondFiveMetresFromTheBallWhileStaminaLasts) {
  SkillVar* stamina = PlayerSkillsExtensions::GetSkill_Stamina(presser);
  // Puts the 20 of 100 in the cases below the critical share and the 100 above it.
  stamina->CriticalValue = 0.3f;
  struct Case {
    const char* what;
    float ball;     // metres ahead
    float stamina;  // of 100
    // The motion before matters: with 20 stamina at 8 m a sprint goes on, but a run does not
    // become one.
    LocomotionType before, expected;
  } cases[] = {
      {"at 5 he runs", 5.0f, 100, LocomotionType::soccer, LocomotionType::normal},
      {"just beyond 5 he sprints", 5.01f, 100, LocomotionType::normal, LocomotionType::soccer},
      {"critical stamina keeps a sprint on", 8.0f, 20, LocomotionType::soccer, LocomotionType::soccer},
      {"critical stamina starts none", 8.0f, 20, LocomotionType::normal, LocomotionType::normal},
      {"no stamina ends it", 8.0f, 0, LocomotionType::soccer, LocomotionType::normal},
  };
  for (const Case& c : cases) {
    LooseBall(c.ball);
    stamina->SetCurrentValue(c.stamina);
    // Set anew for each case, since the handler's result depends on the motion it finds and would
    // otherwise carry over from the last row.
    behaviour->motionType = c.before;
    behaviour->Handle_FollowBallState();
    EXPECT_EQ(behaviour->motionType, c.expected) << c.what;
  }
}

TEST_F(PresserTest, HeSlidesAtAnOpponentRightInFrontAndGrabsACarrierInReachOnlyWithTheSlideSpent) {
  struct Case {
    const char* what;
    // He faces -x, so {-1.9, 0, 0} is straight ahead, while an offset along z is beside him and
    // out of the slide's line. The last two rows bracket the hold's reach between 1.5 and 1.6 m.
    Vec3 carrier;  // from the presser, who faces -x
    bool slideReady;
    bool slides, grabs;
  } cases[] = {
      {"in front, just past the probe's start", {-1.9f, 0, 0}, true, true, false},
      {"in reach beside him, slide ready: neither", {0, 0, 1.5f}, true, false, false},
      {"in reach, slide spent: the hold", {0, 0, 1.5f}, false, false, true},
      {"a little farther: no hold", {0, 0, 1.6f}, false, false, false},
  };
  for (const Case& c : cases) {
    CarrierAt(c.carrier);
    Ready(slide, c.slideReady);
    Ready(hold, true);
    // Clears the flag of an earlier grab, so that a true one below comes from this call.
    presser->Locomotion()->ResetHoldTugAnimator();
    behaviour->Handle_FollowBallState();
    // A slide shows as a skill that was ready before the call and is not after it. Rows that begin
    // with the slide spent therefore give false here.
    EXPECT_EQ(!slide->IsReady() && c.slideReady, c.slides) << c.what << ": the slide and its cooldown";
    EXPECT_EQ(HoldFlag(), c.grabs) << c.what;
  }
  // Without the ball an opponent in reach is not grabbed.
  CarrierAt({0, 0, 1.5f});
  BallController::UnsetOwner();
  Ready(slide, false);
  // Raised beforehand, so the check proves that the handler lowers the flag, not merely that it
  // never set it.
  presser->Locomotion()->SetHoldTugAnimator();
  behaviour->Handle_FollowBallState();
  EXPECT_FALSE(HoldFlag());
}

TEST_F(PresserTest, HoldingHeHeadsForTheOtherGoalUntilTheMeterIsFullOrTheHeldManLosesTheBall) {
  const Vec3 goal = GameManagerExtensions::GetEnemyGoalPosition(presser)->position();
  struct Case {
    const char* what;
    bool full, loseBall, ends;
  } cases[] = {
      {"a hold on", false, false, false},
      {"the meter full", true, false, true},
      {"the held man without the ball", false, true, true},
  };
  for (const Case& c : cases) {
    CarrierAt({0, 0, 0.8f});
    Ready(slide, false);
    Ready(hold, true);
    // Joined directly, without going through the grab, so the case starts in the middle of a hold.
    presser->Locomotion()->JointTo(carrier);
    hold->SetCurrentValue(c.full ? hold->MaxValue() : 10.0f);
    // Has to come after CarrierAt, which gives the held man the ball.
    if (c.loseBall) BallController::UnsetOwner();
    behaviour->Handle_FollowBallState();
    EXPECT_EQ(presser->Locomotion()->isJoint(), !c.ends) << c.what;
    // An ended hold must also spend the skill and empty its meter; one that goes on leaves it
    // ready.
    EXPECT_EQ(hold->IsReady(), !c.ends) << c.what << ": the meter cools down";
    if (c.ends) {
      EXPECT_EQ(hold->CurrentValue(), 0.0f) << c.what;
    } else {
      // Measured on the ground only, height left out, with 4 m of room around the goal's position.
      EXPECT_LT(std::hypot(presser->Agent()->destination().x - goal.x, presser->Agent()->destination().z - goal.z),
                4.0f)
          << c.what << ": toward the goal he attacks";
    }
    // A hold that goes on would otherwise last into the next case, where the men are placed anew.
    presser->Locomotion()->RemoveJoint();
  }
}

TEST_F(PresserTest, InTheAutomaticModeHeHandsTheSelectionToTheMateNearestTheBallOnceHeFallsBehind) {
  // The same scene in both modes: only the automatic one may move the selection, so the manual
  // round shows that the mode decides.
  for (GameOptionMode mode : {GameOptionMode::manual, GameOptionMode::automatric}) {
    team().selectionMode = mode;
    GameManager::instance->SelectPlayer(presser);
    // The ball lies at x -15, 25 m from the presser, and the mate is put 2 m beyond it, clearly
    // the nearer of the two.
    LooseBall(25.0f);
    PlayerController* mate = match.P("B_7");
    const Vec3 ball = BallController::GetPosition();
    test::MatchScene::Place(mate, Vec3(ball.x - 2, 0, ball.z), Vec3(ball.x - 10, 0, ball.z));
    match.Seconds(1.3f);
    EXPECT_TRUE(GameManagerExtensions::IsSelected(presser)) << "not before a second and a half";
    // The two waits add up to 1.8 s, so the checks fall on either side of the 1.5 s limit.
    match.Seconds(0.5f);
    EXPECT_EQ(GameManagerExtensions::IsSelected(mate), mode == GameOptionMode::automatric);
  }
}
