// The off-ball behaviour on the full match scene: the chase of a ball the team
// does not have, the field spots of each phase, and the help for a mate who
// holds an opponent.
#include <gtest/gtest.h>

#include <vector>

#include "ai/ai_controller.h"
#include "ai/soccer_ai_unselected.h"
#include "ball/ball_controller.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"
#include "player/utility_extensions.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

using namespace football;
using engine::Vec3;

namespace {
class OffBallTest : public ::testing::Test {
 protected:
  void SetUp() override { match.Step(40); }
  PlayerController* P(const char* name) { return match.P(name); }
  static SoccerAIState State(PlayerController* p) {
    AIController* ai = p->GetComponent<AIController>();
    auto* off = dynamic_cast<SoccerAIUnSelected*>(ai->SelectedAIState);
    return off ? off->AiState() : SoccerAIState::marcando;  // marcando: not off the ball
  }
  static void Place(PlayerController* p, Vec3 at, Vec3 lookAt) { test::MatchScene::Place(p, at, lookAt); }
  static void Give(PlayerController* p) {
    test::MatchScene::Give(p);
    ASSERT_TRUE(BallController::IsOwner(p));
  }
  // A team whose selection stays where a test puts it.
  void Select(PlayerController* p) {
    GameManager& gm = *GameManager::instance;
    gm.GetTeamManager(PlayerControllerExtensions::GetCampTeam(p))->selectionMode = GameOptionMode::manual;
    gm.SelectPlayer(p);
  }
  std::vector<PlayerController*> Team(CampTeam t) { return GameManager::instance->GetPlayers(t); }
  Vec3 Spot(PlayerController* p, CampPlaceType type) {
    return GameManagerExtensions::GetMarcationPosition(p, type)->position();
  }
  test::FirstRulesMatchScene match;
};
}  // namespace

TEST_F(OffBallTest, OnlyTheNearestOfATeamWithoutTheBallChasesItAndTakesIt) {
  BallController::UnsetOwner();
  BallController::instance->transform().setPosition({-15, 0.11f, -5});
  BallController::instance->rigidbody->setVelocity(Vec3(0.0f));
  Select(P("A_0"));
  Select(P("B_0"));
  match.Step(2);
  PlayerController* nearest = GameManager::instance->GetPlayerNearBallUnselected(CampTeam::Team_A);
  ASSERT_NE(nearest, nullptr);
  for (PlayerController* p : Team(CampTeam::Team_A)) {
    if (p == nearest || p == P("A_0")) continue;
    EXPECT_EQ(State(p), SoccerAIState::nothing) << p->gameObject()->name() << " stands and watches the loose ball";
  }
  EXPECT_EQ(State(nearest), SoccerAIState::followBall);
  for (int i = 0; i < 240 && !BallController::HasOwner(); ++i) match.Step();
  EXPECT_TRUE(BallController::IsOwner(nearest));

  // When the team's nearest is its selected player, he presses and no mate chases.
  BallController::UnsetOwner();
  BallController::instance->transform().setPosition({-15, 0.11f, 20});
  match.Step(2);
  PlayerController* first = GameManager::instance->GetPlayerNearBall(CampTeam::Team_A);
  Select(first);
  match.Step(2);
  for (PlayerController* p : Team(CampTeam::Team_A))
    EXPECT_NE(State(p), SoccerAIState::followBall) << p->gameObject()->name();
}

TEST_F(OffBallTest, PlayersRunToTheSpotOfThePhaseStopThereAndFaceTheBall) {
  // Team A has the ball: its players take their attack spots.
  PlayerController* carrier = P("A_6");
  match.KeepPlayersStill({P("A_7"), P("A_8")});
  Place(carrier, {-10, 0, -20}, {0, 0, -20});
  Give(carrier);
  PlayerController* near = P("A_7");  // a metre from his spot: stays
  PlayerController* far = P("A_8");   // twelve from it: runs there
  Vec3 nearSpot = Spot(near, CampPlaceType::attack), farSpot = Spot(far, CampPlaceType::attack);
  Place(near, nearSpot + Vec3(1, 0, 0), nearSpot);
  Place(far, farSpot + Vec3(-12, 0, 0), farSpot);
  match.Step(90);
  EXPECT_LT(UtilityExtensions::Distance(near, nearSpot), 1.5f) << "stays put";
  Vec3 toBall = BallController::GetPosition() - near->transform().position();
  toBall.y = 0.0f;
  EXPECT_LT(engine::math::Angle(near->transform().forward(), toBall), 20.0f) << "and turns to the ball";
  match.Step(180);
  EXPECT_LT(UtilityExtensions::Distance(far, farSpot), 1.5f);
  EXPECT_EQ(State(far), SoccerAIState::nothing) << "stopped when the agent arrived";
  EXPECT_EQ(far->speed, 0.0f);

  // The other side gets the ball: back to the defence spot, but an opposing
  // carrier within 3.5 stops a runner on the way.
  PlayerController* opponent = P("B_6");
  match.KeepPlayersStill({far}, {CampTeam::Team_A, CampTeam::Team_B});
  Vec3 back = Spot(far, CampPlaceType::defense);
  Vec3 block = (far->transform().position() + back) * 0.5f;
  Place(opponent, block, block + Vec3(0, 0, 5));
  Give(opponent);
  Place(P("A_6"), block + Vec3(0, 0, 30), block);
  match.Step(60);  // the ball comes to him
  // A mate stands nearer the ball: he would chase, not this runner.
  Vec3 ball = BallController::GetPosition();
  Place(P("A_5"), Vec3(ball.x + 1.2f, 0, ball.z), Vec3(ball.x + 5, 0, ball.z));
  float stoppedAt = -1.0f;  // distance to the ball where he first stopped
  for (int i = 0; i < 240 && stoppedAt < 0.0f; ++i) {
    match.Step();
    if (State(far) == SoccerAIState::nothing && far->speed == 0.0f)
      stoppedAt = UtilityExtensions::Distance(far, BallController::GetPosition());
  }
  EXPECT_LE(stoppedAt, 3.5f + 0.2f) << "stopped by the carrier";
  EXPECT_GT(stoppedAt, 2.5f) << "at once, as he came within reach";
  EXPECT_GT(UtilityExtensions::Distance(far, back), 3.0f) << "short of his spot";
}

TEST_F(OffBallTest, TheNearestMateWithHisSlideReadyHelpsASelectedMateWhoHoldsAnOpponent) {
  PlayerController* holder = P("A_6");
  PlayerController* held = P("B_6");
  match.KeepPlayersStill({}, {CampTeam::Team_B});
  Place(held, {-20, 0, -20}, {-52, 0, -20});
  Give(held);
  Place(holder, {-19, 0, -20}, {-20, 0, -20});
  Select(holder);
  match.Step();
  PlayerController* helper = nullptr;
  bool slid = false;
  for (int i = 0; i < 300 && !slid; ++i) {
    holder->Locomotion()->JointTo(held);  // the hold goes on
    match.Step();
    int helping = 0;
    for (PlayerController* p : Team(CampTeam::Team_A)) {
      if (State(p) != SoccerAIState::helpTug) continue;
      ++helping;
      helper = p;
    }
    ASSERT_LE(helping, 1) << "one helper at most";
    slid = helper && !PlayerSkillsExtensions::GetSkill_BasicActionTwo(helper)->IsReady();
  }
  ASSERT_TRUE(slid) << "the helper slides in";
  EXPECT_LT(UtilityExtensions::Distance(held, helper), 2.5f);
}
