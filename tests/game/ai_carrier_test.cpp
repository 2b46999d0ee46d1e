// A computer carrier on the full match scene: the run at the goal, the sprint
// away from the presser, the choice of a pass and its end, the mate sent out
// of the way, the dribble and the escape from a close chaser. Team_B is held
// still (a person's team nobody drives) and Team_A's other players are
// puppets, so that only the carrier and what a test puts around him play.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/ai_controller.h"
#include "ai/soccer_ai_generic_extensions.h"
#include "ai/soccer_ai_with_ball.h"
#include "ball/ball_controller.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "platform/animation/animator.h"
#include "player/player_controller.h"
#include "player/utility_extensions.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

using namespace football;
using engine::Vec3;

namespace {

const Vec3 kCarrierAt(-10, 0, -20);

class CarrierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    match.KeepPlayersStill({}, {CampTeam::Team_B});
    // A_9 plays along (a mate who can be sent aside); the rest stand still.
    for (int i = 0; i <= 10; ++i) {
      const std::string name = "A_" + std::to_string(i);
      if (name != "A_6" && name != "A_9") match.Puppet(name.c_str());
    }
    // Selections stay where a test puts them.
    GameManager::instance->GetTeamManager(CampTeam::Team_B)->selectionMode = GameOptionMode::manual;
    match.Step(40);
    carrier = match.P("A_6");
    ai = carrier->GetComponent<AIController>();
    behaviour = SoccerAIGenericExtensions::ToWithBall(ai->AIWithBall.get());
    Reset();
  }
  // Everybody in a row far off, facing away, out of every lane; the carrier
  // with the ball at his feet and his pass ready.
  void Reset() {
    float x = -40.0f;
    for (PlayerController* p : GameManager::instance->GetPlayers()) {
      test::MatchScene::Place(p, {x, 0, 30}, {x, 0, 60});
      x += 3.0f;
    }
    test::MatchScene::Place(carrier, kCarrierAt, kCarrierAt + Vec3(1, 0, 0));
    test::MatchScene::Give(carrier);
    BallController::instance->transform().setPosition(kCarrierAt + Vec3(0.65f, 0.25f, 0));
    SkillVar* pass = PlayerSkillsExtensions::GetSkill_BasicPass(carrier);
    if (!pass->IsReady()) pass->SkillReady();
  }
  PlayerController* Put(const char* name, Vec3 offset, Vec3 lookAtOffset) {
    PlayerController* p = match.P(name);
    test::MatchScene::Place(p, kCarrierAt + offset, kCarrierAt + lookAtOffset);
    return p;
  }
  static void Select(PlayerController* p) { GameManager::instance->SelectPlayer(p); }
  // Team_B's selected player is one far away.
  void ParkSelection() { Select(match.P("B_0")); }
  Vec3 Goal() const { return GameManagerExtensions::GetEnemyGoalPosition(carrier)->position(); }
  static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
  // Steps until the carrier has no receiver any more (at most `seconds`).
  void UntilNoReceiver(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && behaviour->ToPass(); ++i) match.Step();
  }

  test::FirstRulesMatchScene match;
  PlayerController* carrier = nullptr;
  AIController* ai = nullptr;
  SoccerAIwithBall* behaviour = nullptr;
};

}  // namespace

TEST_F(CarrierTest, WithNobodyNearHeRunsAtTheGoalAndReaimsAtMostEveryOneAndAHalfSeconds) {
  match.Step();
  ASSERT_EQ(ai->SelectedAIState, ai->AIWithBall.get());
  EXPECT_EQ(behaviour->ToGo(), Goal());
  EXPECT_EQ(carrier->Locomotion()->motionType, LocomotionType::normal) << "nobody presses him: no sprint";
  // The goal moves (as a stand-in for any change of aim): he keeps his
  // target until 1.5 s have passed since he last took aim.
  engine::Transform& goal = *GameManagerExtensions::GetEnemyGoalPosition(carrier);
  const Vec3 was = goal.position();
  goal.setPosition(was + Vec3(0, 0, 3));
  match.Seconds(1.2f);
  EXPECT_EQ(behaviour->ToGo(), was);
  match.Seconds(0.4f);
  EXPECT_EQ(behaviour->ToGo(), goal.position());
  EXPECT_GT(carrier->transform().position().x, kCarrierAt.x + 5.0f) << "on his way";
  goal.setPosition(was);
}

TEST_F(CarrierTest, HeSprintsOnlyAwayFromTheSelectedOpponentWithinFiveAndAHalf) {
  SkillVar* stamina = PlayerSkillsExtensions::GetSkill_Stamina(carrier);
  stamina->CriticalValue = 0.3f;
  struct Case {
    const char* what;
    float behind;  // the opponent's distance behind the carrier
    bool selected;
    float stamina;  // of 100
    LocomotionType before, expected;
  } cases[] = {
      {"the selected opponent at 5", 5.0f, true, 100, LocomotionType::normal, LocomotionType::soccer},
      {"at 6", 6.0f, true, 100, LocomotionType::normal, LocomotionType::normal},
      {"an opponent who is not selected", 3.0f, false, 100, LocomotionType::normal, LocomotionType::normal},
      {"critical stamina keeps a sprint on", 3.0f, true, 20, LocomotionType::soccer, LocomotionType::soccer},
      {"critical stamina starts none", 3.0f, true, 20, LocomotionType::normal, LocomotionType::normal},
      {"no stamina ends it", 3.0f, true, 0, LocomotionType::soccer, LocomotionType::normal},
  };
  for (const Case& c : cases) {
    PlayerController* e = Put("B_6", {-c.behind, 0, 0}, {0, 0, 0});
    if (c.selected)
      Select(e);
    else
      ParkSelection();
    stamina->SetCurrentValue(c.stamina);
    behaviour->motionType = c.before;
    test::MatchScene::Place(carrier, kCarrierAt, kCarrierAt + Vec3(1, 0, 0));
    behaviour->Handlle_NothingState();
    EXPECT_EQ(behaviour->motionType, c.expected) << c.what;
  }
}

TEST_F(CarrierTest, APassIsChosenUnderTheSelectedOpponentsPressureOrOverAnOpponentAhead) {
  struct Case {
    const char* what;
    Vec3 opponent;
    bool selected;
    bool passes;
  } cases[] = {
      {"unmarked with a free run: on to the goal", {-40, 0, 0}, false, false},
      {"the selected opponent near", {-3, 0, 0}, true, true},
      {"an opponent ahead beyond dribbling reach", {8, 0, 0}, false, true},
  };
  for (const Case& c : cases) {
    Reset();
    // A forward to the side, free, facing away; nearer than the opponent
    // ahead, so that the carrier's lane probe does not reach that one.
    PlayerController* mate = Put("A_10", {-2, 0, 5.5f}, {-2, 0, 20});
    PlayerController* e = Put("B_6", c.opponent, {0, 0, 0});
    if (c.selected)
      Select(e);
    else
      ParkSelection();
    match.Step();
    EXPECT_EQ(behaviour->ToPass(), c.passes ? mate : nullptr) << c.what;
    if (c.passes) {
      EXPECT_LT(Flat(behaviour->ToGo(), kCarrierAt), 0.2f) << c.what << ": he stops to turn";
    }
  }
}

TEST_F(CarrierTest, HeTurnsToTheReceiverAndPlaysTheBallUnlessSomebodyStandsInTheLaneAsHeFacesHim) {
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "blocked" : "free");
    Reset();
    PlayerController* mate = Put("A_10", {-2, 0, 5.5f}, {-2, 0, 20});
    Select(Put("B_6", {-3, 0, 0}, {0, 0, 0}));
    match.Step();
    ASSERT_EQ(behaviour->ToPass(), mate);
    if (blocked) {
      // Just before he faces the mate, an opponent steps into the lane.
      auto facing = [&] {
        Vec3 to = mate->transform().position() - carrier->transform().position();
        return engine::math::Dot(engine::math::Normalized(Vec3(to.x, 0, to.z)), carrier->transform().forward());
      };
      for (int i = 0; i < 180 && facing() < 0.8f; ++i) match.Step();
      ASSERT_EQ(behaviour->ToPass(), mate);
      const Vec3 c = carrier->transform().position();
      const Vec3 lane = engine::math::Normalized(mate->transform().position() - c);
      test::MatchScene::Place(match.P("B_7"), c + lane * 2.5f, c + lane * 10.0f);
    }
    UntilNoReceiver(3.0f);
    EXPECT_EQ(behaviour->ToPass(), nullptr);
    EXPECT_EQ(PlayerSkillsExtensions::GetSkill_BasicPass(carrier)->IsReady(), blocked)
        << "the pass skill cools down only for a pass played";
    bool passing = false;
    // The move starts within a few frames of being armed.
    for (int i = 0; i < 10 && !passing; ++i, match.Step()) passing = carrier->Locomotion()->inPass();
    EXPECT_EQ(passing, !blocked);
    for (int i = 0; i < 90 && carrier->Locomotion()->inPass(); ++i) match.Step();  // over before the next case
  }
}

TEST_F(CarrierTest, AMateAheadFacingHimIsSentBehindHimselfOneFacingAwayIsLeftAlone) {
  for (bool facing : {false, true}) {
    Reset();
    match.Step();  // the selection has gone over to the carrier
    PlayerController* mate = Put("A_9", {6, 0, 0}, facing ? Vec3(0, 0, 0) : Vec3(20, 0, 0));
    const Vec3 at = mate->transform().position();
    match.Step();
    SoccerAIGeneric& his = *mate->GetComponent<AIController>()->SelectedAIState;
    ASSERT_EQ(his.isForcedGoTo(), facing);
    if (!facing) continue;
    // 4.5 behind him, spread sideways by up to 4.5.
    EXPECT_GT(his.forceGoTo().x, at.x - 0.1f);
    EXPECT_LT(his.forceGoTo().x, at.x + 9.1f);
    EXPECT_NEAR(his.forceGoTo().z, at.z, 0.5f);
  }
}

TEST_F(CarrierTest, HeDribblesPastAnOpponentAheadToAFreeSpotOnTheOtherSide) {
  match.Step();  // aims at the goal
  ASSERT_EQ(behaviour->ToGo(), Goal());
  // A little right of straight ahead: the spot is on the left, 45 degrees
  // off, as far as dribbling reaches (the straight lane is blocked).
  Put("B_6", {3, 0, -0.3f}, {0, 0, 0});
  ParkSelection();
  test::MatchScene::Place(carrier, kCarrierAt, kCarrierAt + Vec3(1, 0, 0));
  match.Step();
  const float reach = ai->distanceToDrible;
  const Vec3 spot = kCarrierAt + Vec3(reach * std::sqrt(0.5f), 0, reach * std::sqrt(0.5f));
  EXPECT_LT(Flat(behaviour->ToGo(), spot), 0.3f);
  EXPECT_EQ(behaviour->TimeToDrible(), 0.0f);
}

TEST_F(CarrierTest, ASelectedChaserAtHisHeelsMakesHimPickAnEscapeSpotAtOnce) {
  // No mate to pass to; the escape clock starts long past due.
  Select(Put("B_6", {-0.9f, 0, 0}, {0, 0, 0}));
  match.Step();
  EXPECT_NE(behaviour->ToGo(), Goal());
  EXPECT_LE(Flat(behaviour->ToGo(), kCarrierAt), 3.6f);
  EXPECT_EQ(behaviour->TimeToDrible(), 0.0f);
}
