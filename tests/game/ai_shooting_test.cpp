// When a computer carrier shoots, on the full match scene with its own data:
// from the shooting spot in front of the goal he attacks however he came to
// have the ball there, aimed inside the post away from the keeper; never at
// his own goal, and not again when the spot's volume is told again; from
// farther out only with the way clear; and a carrier on his own goal line
// clears. Team_B stands still (a person's team nobody drives), Team_A's other
// players are puppets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ai/ai_controller.h"
#include "ball/ball_controller.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "match/match_statistics.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"

using namespace football;
using engine::Vec3;

namespace {

class ShootingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    match.KeepPlayersStill({}, {CampTeam::Team_B});
    for (int i = 0; i <= 10; ++i)
      if (i != 9) match.Puppet(("A_" + std::to_string(i)).c_str());
    match.Step(40);
    shooter = match.P("A_9");
    ai = shooter->GetComponent<AIController>();
    ai->rules.shotSpread = 0.0f;      // straight at his aim
    ai->rules.longShotChance = 0.0f;  // no shot from farther out unless a test asks
    float x = -40.0f;
    for (PlayerController* p : GameManager::instance->GetPlayers()) {
      test::MatchScene::Place(p, {x, 0, 30}, {x, 0, 60});
      x += 3.0f;
    }
  }
  // The shooter with the ball at `at`, facing `toward`; the frames until he
  // kicks or `seconds` go by. The kick, or none.
  const MatchEvent* KickFrom(Vec3 at, Vec3 toward, float seconds = 1.0f) {
    engine::Time::setTimeScale(1.0f);  // play on after a goal (nobody presses continue)
    test::MatchScene::Place(shooter, at, toward);
    test::MatchScene::Give(shooter);
    BallController::instance->transform().setPosition(shooter->transform().TransformPoint(Vec3(0, 0.25f, 0.65f)));
    const std::size_t before = Stats().Events().size();
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      match.Step();
      for (std::size_t k = before; k < Stats().Events().size(); ++k) {
        const MatchEvent& e = Stats().Events()[k];
        if ((e.type == MatchEventType::shot || e.type == MatchEventType::kick) && e.player == "A_9") return &e;
      }
    }
    return nullptr;
  }
  static MatchStatistics& Stats() { return *MatchStatistics::instance; }
  // Where a shot crosses the goal line (z), from the ball's way as it left.
  static float CrossingZ() {
    const Vec3 b = BallController::GetPosition();
    const Vec3 v = BallController::instance->rigidbody->velocity();
    return b.z + v.z * ((52.5f - b.x) / v.x);
  }

  test::MatchScene match;
  PlayerController* shooter = nullptr;
  AIController* ai = nullptr;
};

}  // namespace

TEST_F(ShootingTest, WithTheBallInTheSpotBeforeTheGoalHeShootsInsideThePostAwayFromTheKeeper) {
  struct Case {
    const char* what;
    Vec3 at, toward;
    float keeperZ;  // the keeper stands this far off the middle of his goal
    float side;     // the side of the goal the shot goes to
  } cases[] = {
      {"facing the goal, the keeper to the left: the right post", {40, 0, 0}, {52.5f, 0, 0}, -1.5f, 1.0f},
      {"facing the goal, the keeper to the right: the left post", {40, 0, 0}, {52.5f, 0, 0}, 1.5f, -1.0f},
      {"the keeper in the middle: the far post", {42, 0, 5}, {52.5f, 0, 5}, 0.0f, -1.0f},
      {"turned away across the pitch: he turns to the goal first", {44, 0, -3}, {44, 0, 20}, 0.0f, 1.0f},
      {"given the ball close in: no walking it in", {50, 0, 1}, {52.5f, 0, 1}, -2.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::MatchScene::Place(match.P("B_0"), {51.5f, 0, c.keeperZ}, {0, 0, c.keeperZ});
    const MatchEvent* kick = KickFrom(c.at, c.toward);
    ASSERT_NE(kick, nullptr) << "he shot";
    EXPECT_EQ(kick->type, MatchEventType::shot);
    const ShotStatistics& shot = Stats().Shots()[static_cast<std::size_t>(kick->shot)];
    EXPECT_TRUE(shot.onTarget);
    const float z = CrossingZ();
    EXPECT_GT(z * c.side, 0.5f) << "crosses the line at z " << z;
    EXPECT_LT(std::abs(z), 3.66f) << "inside the post";
    match.Step(90);
  }
  for (const GoalStatistics& g : Stats().Goals()) EXPECT_NE(g.how, GoalHow::carried);
}

TEST_F(ShootingTest, NeverAtHisOwnGoalAndOnlyOnceForOneStayInTheSpot) {
  // In front of his own goal, facing it: no kick at his own net.
  const MatchEvent* own = KickFrom({-42, 0, 2}, {-52.5f, 0, 2}, 0.8f);
  EXPECT_TRUE(own == nullptr || own->goalAngle <= 90.0f) << "a kick toward his own goal";

  // The first rule (a kick as he enters a spot): never in the spot before
  // his own goal, and only on a real entry into the one he attacks, not when
  // the volume is told again as his colliders come back on after a move.
  ai->rules = AIRules{};
  test::MatchScene::Place(match.P("B_0"), {50, 0, 20}, {0, 0, 0});
  auto shotsAfterAMove = [&](Vec3 at, Vec3 toward) {
    engine::Time::setTimeScale(1.0f);
    test::MatchScene::Place(shooter, at, toward);
    test::MatchScene::Give(shooter);
    match.Step(5);
    const std::size_t before = Stats().Events().size();
    shooter->SetKinematic();  // a move's start switches his colliders off...
    match.Step(2);
    shooter->UnsetKinematic();  // ...and its end on again
    match.Step(10);
    int kicks = 0;
    for (std::size_t k = before; k < Stats().Events().size(); ++k)
      kicks += Stats().Events()[k].type == MatchEventType::kick || Stats().Events()[k].type == MatchEventType::shot;
    return kicks;
  };
  EXPECT_EQ(shotsAfterAMove({-44, 0, 0}, {-60, 0, 0}), 0) << "in his own spot, facing his own goal";
  match.Step(60);
  ASSERT_NE(KickFrom({30, 0, 0}, {44, 0, 0}, 4.0f), nullptr) << "running into the spot he attacks";
  match.Step(90);
  EXPECT_EQ(shotsAfterAMove({44, 0, 0}, {60, 0, 0}), 0) << "standing in the spot he attacks";
}

TEST_F(ShootingTest, FromFartherOutOnlyFacingTheGoalWithTheWayClear) {
  ai->rules.longShotChance = 1000.0f;  // at once, whenever he may
  const MatchEvent* clear = KickFrom({30, 0, 0}, {52.5f, 0, 0}, 0.5f);
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->type, MatchEventType::shot);
  EXPECT_GT(Stats().Shots().back().distance, 18.0f);
  match.Step(120);
  // An opponent in the ball's way: he runs on instead.
  test::MatchScene::Place(match.P("B_2"), {36, 0, 0.5f}, {0, 0, 0});
  EXPECT_EQ(KickFrom({30, 0, 0}, {52.5f, 0, 0}, 0.15f), nullptr);
}

TEST_F(ShootingTest, ACarrierOnHisOwnGoalLineClearsUpfield) {
  const MatchEvent* kick = KickFrom({-51.6f, 0, 0.5f}, {-60, 0, 0.5f}, 0.3f);
  ASSERT_NE(kick, nullptr);
  EXPECT_EQ(kick->type, MatchEventType::kick);
  EXPECT_LT(kick->goalAngle, 45.0f) << "out toward the goal he attacks";
  match.Step(120);
  EXPECT_TRUE(Stats().Goals().empty()) << "nothing into his own net";
}
