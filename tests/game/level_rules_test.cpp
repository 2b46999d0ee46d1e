// The rules a level of play sets that the other tests do not reach: a person's
// kick helped at the goal, and computer players who neither tackle by running
// into a carrier's ball nor stop a fast ball going by.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/ai_controller.h"
#include "ball/ball_controller.h"
#include "control/manual_controller.h"
#include "game_test_support.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"

using namespace football;
using engine::Vec3;

namespace {
class LevelRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    match.KeepPlayersStill();
    match.Step(40);
    float x = -40.0f;
    for (PlayerController* p : GameManager::instance->GetPlayers()) {
      test::MatchScene::Place(p, {x, 0, 30}, {x, 0, 60});
      x += 3.0f;
    }
  }
  // Where the ball, just kicked, will cross the line x = 52.5.
  static float CrossingZ() {
    const Vec3 b = BallController::GetPosition();
    const Vec3 v = BallController::instance->rigidbody->velocity();
    return b.z + v.z * ((52.5f - b.x) / v.x);
  }
  test::MatchScene match;
};
}  // namespace

TEST_F(LevelRulesTest, APersonsKickNearTheGoalIsHelpedInsideAPost) {
  PlayerController* p = match.P("A_9");
  ManualController* person = p->GetComponent<ManualController>();
  struct Case {
    float assist, facingZ;  // he faces (52.5, facingZ) from (32.5, 0)
    float crossing;         // where it crosses the goal line (z), within 0.3
  } cases[] = {{0, 6, 6}, {40, 6, 2.9f}, {40, -1, -2.9f}, {10, 6, 6}};
  for (const Case& c : cases) {
    person->shotAssist = c.assist;
    test::MatchScene::Place(p, {32.5f, 0, 0}, {52.5f, 0, c.facingZ});
    test::MatchScene::Give(p);
    BallController::instance->transform().setPosition(p->transform().TransformPoint(Vec3(0, 0.25f, 0.65f)));
    match.Step();
    person->EvLongKickOk();
    match.Step();
    EXPECT_NEAR(CrossingZ(), c.crossing, 0.35f) << "assist " << c.assist << ", facing " << c.facingZ;
    match.Step(60);
  }
}

TEST_F(LevelRulesTest, WithoutTacklesHeLeavesACarrierHisBallAndLetsAFastBallBy) {
  PlayerController *carrier = match.P("A_6"), *defender = match.P("B_6");
  match.KeepPlayersStill({defender});
  defender->SetAutomatic();
  AIController* ai = defender->GetComponent<AIController>();
  struct Case {
    bool touchTackles;
    bool taken;
  } cases[] = {{true, true}, {false, false}};
  // His team's selected player is another (a person's would take it).
  auto computersOwn = [&] {
    GameManager::instance->SelectPlayer(match.P("B_2"));
    defender->SetAutomatic();
  };
  for (const Case& c : cases) {
    computersOwn();
    ai->rules.touchTackles = c.touchTackles;
    test::MatchScene::Place(carrier, {0, 0, 0}, {10, 0, 0});
    test::MatchScene::Give(carrier);
    match.Step(40);  // past the half second after the take
    test::MatchScene::Place(defender, BallController::GetPosition() + Vec3(0.6f, 0, 0), {0, 0, 0});
    match.Step(3);
    EXPECT_EQ(BallController::IsOwner(defender), c.taken) << "touch tackles " << c.touchTackles;
  }
  // A loose ball going by at 10 m/s: taken, or let by.
  for (const float letBy : {0.0f, 7.0f}) {
    computersOwn();
    ai->rules.letFastBallsBy = letBy;
    ai->rules.touchTackles = true;
    BallController::UnsetOwner();
    test::MatchScene::Place(defender, {10, 0, 10}, {0, 0, 10});
    test::MatchScene::Place(carrier, {-30, 0, -30}, {0, 0, 0});
    BallController::instance->timeToSetOwner = 1.0f;
    BallController::instance->transform().setPosition({7, 0.11f, 10});
    BallController::instance->rigidbody->setVelocity({10, 0, 0});
    bool taken = false;
    for (int i = 0; i < 30 && !taken; ++i) {
      match.Step();
      taken = BallController::IsOwner(defender);
    }
    EXPECT_EQ(taken, letBy == 0.0f) << "let by above " << letBy;
  }
}
