// The keeper's behaviour on the full match scene: where he stands, the shots
// he saves and those he cannot reach, the ball played on at once and safe in
// his hands, never beyond his box and never his team's presser. Team_B's
// keeper is the computer's, its other players puppets; Team_A stands still
// (a person's team nobody drives) and its shots are kicked by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ai/ai_controller.h"
#include "ai/soccer_ai_goalkeeper.h"
#include "ball/ball_controller.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "match/match_statistics.h"
#include "platform/core/time.h"
#include "player/player_controller.h"

using namespace football;
using engine::Vec3;

namespace {

class KeeperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    match.KeepPlayersStill({}, {CampTeam::Team_A});
    for (int i = 1; i <= 10; ++i) match.Puppet(("B_" + std::to_string(i)).c_str());
    match.Step(40);
    keeper = match.P("B_0");
    ai = keeper->GetComponent<AIController>();
    behaviour = static_cast<SoccerAIGoalkeeper*>(ai->AIGoalkeeper.get());
    shooter = match.P("A_9");
    float x = -40.0f;
    for (PlayerController* p : GameManager::instance->GetPlayers()) {
      if (p == keeper) continue;
      test::MatchScene::Place(p, {x, 0, 30}, {x, 0, 60});
      x += 3.0f;
    }
  }
  // A_9 kicks from `at` toward `aim`; true when the keeper had the ball within `seconds`.
  bool Shoot(Vec3 at, Vec3 aim, float seconds) {
    engine::Time::setTimeScale(1.0f);
    test::MatchScene::Place(shooter, at, aim);
    test::MatchScene::Give(shooter);
    BallController::instance->transform().setPosition(at + engine::math::Normalized(aim - at) * 0.65f +
                                                      Vec3(0, 0.25f, 0));
    match.Step();
    BallController::SetKick();
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      match.Step();
      if (BallController::IsOwner(keeper)) return true;
    }
    return false;
  }
  static MatchStatistics& Stats() { return *MatchStatistics::instance; }
  float Depth() const { return 52.5f - keeper->transform().position().x; }

  test::MatchScene match;
  PlayerController* keeper = nullptr;
  PlayerController* shooter = nullptr;
  AIController* ai = nullptr;
  SoccerAIGoalkeeper* behaviour = nullptr;
};

}  // namespace

TEST_F(KeeperTest, HeKeepsBetweenTheBallAndTheMiddleOfHisGoalInsideHisBox) {
  const Vec3 goal(52.5f, 0, 0);
  for (Vec3 ball : {Vec3(0, 0, 0), Vec3(40, 0, -10), Vec3(50, 0, 20), Vec3(52, 0, -33), Vec3(30, 0, 30)}) {
    SCOPED_TRACE(ball.x);
    SCOPED_TRACE(ball.z);
    const Vec3 spot = behaviour->KeepingSpot(ball);
    EXPECT_TRUE(behaviour->InHisBox(spot));
    EXPECT_GE(52.5f - spot.x, 0.8f - 1e-4f) << "in front of his line";
    EXPECT_LE(std::abs(spot.z), 3.66f) << "within his posts";
    const float out = std::hypot(spot.x - goal.x, spot.z - goal.z);
    EXPECT_GE(out, 0.8f - 1e-4f);
    EXPECT_LE(out, 5.0f + 1e-4f);
    // On the ball's side of the middle.
    if (std::abs(ball.z) > 1.0f) {
      EXPECT_GT(spot.z * ball.z, 0.0f);
    }
  }
}

TEST_F(KeeperTest, HeSavesTheShotsHeReachesAndPlaysTheBallOnAtOnce) {
  struct Case {
    const char* what;
    float keeperZ;
    Vec3 at, aim;
    bool saved;
  } cases[] = {
      {"at him from 16 m", 0.0f, {36.5f, 0, 0}, {52.5f, 0, 0}, true},
      {"a metre beside him from 20 m: he stretches", 0.0f, {32.5f, 0, 1}, {52.5f, 0, 1.5f}, true},
      {"inside the far post from 6 m: out of his reach", 1.5f, {46.5f, 0, 0}, {52.5f, 0, -3.2f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::MatchScene::Place(keeper, {51.5f, 0, c.keeperZ}, {0, 0, c.keeperZ});
    match.Step(2);
    const std::size_t goals = Stats().Goals().size();
    const bool held = Shoot(c.at, c.aim, 3.0f);
    EXPECT_EQ(held, c.saved);
    if (!c.saved) {
      EXPECT_EQ(Stats().Goals().size(), goals + 1);
      continue;
    }
    EXPECT_EQ(Stats().Shots().back().outcome, ShotOutcome::saved);
    // With the ball he turns out of his goal and plays it within a second and a half.
    EXPECT_LT(keeper->transform().forward().x, 0.0f) << "facing out of his goal";
    bool played = false;
    for (int i = 0; i < 90 && !played; ++i) {
      match.Step();
      played = !BallController::IsOwner(keeper) && BallController::IsLastOwner(keeper);
    }
    EXPECT_TRUE(played);
    match.Step(120);
  }
}

TEST_F(KeeperTest, TheBallInHisHandsInHisBoxIsSafeFromAnOpponent) {
  test::MatchScene::Place(keeper, {50, 0, 0}, {0, 0, 0});
  test::MatchScene::Give(keeper);
  match.Step(33);  // past the half second in which nobody may take it anyway
  ASSERT_TRUE(BallController::IsOwner(keeper));
  // An opponent runs into him and his ball.
  PlayerController* a10 = match.P("A_10");
  const Vec3 ball = BallController::GetPosition();
  test::MatchScene::Place(a10, ball + Vec3(-0.6f, 0, 0), ball);
  match.Step(2);
  EXPECT_TRUE(BallController::IsOwner(keeper));
}

TEST_F(KeeperTest, HeNeverLeavesHisBoxAndNeverPresses) {
  // A loose ball 25 m out with nobody near it: he stays in his box.
  engine::Time::setTimeScale(1.0f);
  BallController::instance->transform().setPosition({27.5f, 0.11f, 0});
  for (int i = 0; i < 180; ++i) {
    match.Step();
    ASSERT_LE(Depth(), ai->rules.keeperBoxDepth + 0.5f) << "frame " << i;
    ASSERT_GE(Depth(), 0.0f) << "behind his line at frame " << i;
  }
  // Made his team's selected player, he hands the selection to an outfield player.
  GameManager::instance->SelectPlayer(keeper);
  match.Step(2);
  PlayerController* selected = GameManagerExtensions::GetSelectedPlayer(CampTeam::Team_B);
  ASSERT_NE(selected, nullptr);
  EXPECT_NE(selected, keeper);
  // A loose ball in his box that he gets to first: he comes out for it.
  BallController::instance->transform().setPosition({44, 0.11f, 4});
  for (int i = 0; i < 120 && !BallController::IsOwner(keeper); ++i) match.Step();
  EXPECT_TRUE(BallController::IsOwner(keeper) || BallController::IsLastOwner(keeper));
}
