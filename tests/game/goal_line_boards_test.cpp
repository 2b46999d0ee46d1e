// The boards along the goal lines: a ball that runs over a goal line beside
// the goal, or flies over the bar, comes back into play.
#include <gtest/gtest.h>

#include <algorithm>

#include "ball/ball_controller.h"
#include "game_test_support.h"
#include "platform/physics/rigidbody.h"

using namespace football;
using engine::Vec3;

TEST(GoalLineBoards, ABallOverAGoalLineBesideTheGoalOrOverTheBarComesBack) {
  struct Case {
    const char* what;
    Vec3 from, velocity;
  } cases[] = {
      {"rolling at the line beside the goal", {45, 0.11f, 15}, {14, 0, 0}},
      {"toward the corner", {45, 0.11f, -30}, {10, 0, -4}},
      {"the other end", {-45, 0.11f, 8}, {-14, 0, 0}},
      {"over the bar", {46, 0.5f, 0}, {12, 7, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::MatchScene match;
    match.KeepPlayersStill();
    match.Step(40);
    float x = -40.0f;
    for (PlayerController* p : GameManager::instance->GetPlayers()) {
      test::MatchScene::Place(p, {x, 0, 30}, {x, 0, 60});  // out of the ball's way
      x += 3.0f;
    }
    BallController* ball = BallController::instance.get();
    ball->transform().setPosition(c.from);
    ball->rigidbody->setVelocity(c.velocity);
    float farthest = 0.0f;
    for (int i = 0; i < 180; ++i) {
      match.Step();
      farthest = std::max(farthest, std::abs(BallController::GetPosition().x));
    }
    EXPECT_LT(farthest, 52.5f + 0.2f) << "never behind the line";
    EXPECT_LT(std::abs(BallController::GetPosition().x), 52.5f) << "back in play";
  }
}

// A board across each corner of the boards: in a square corner a ball lay
// beyond every player's reach, and two players pressed into each other there.
TEST(GoalLineBoards, ABallRunIntoACornerStaysOutOfTheSquareCorner) {
  const Vec3 velocities[] = {{3, 0, 7}, {-3, 0, -7}, {7, 0, -3}, {-7, 0, 3}};
  for (const Vec3& v : velocities) {
    SCOPED_TRACE(testing::Message() << "toward " << v.x << ", " << v.z);
    test::MatchScene match;
    match.KeepPlayersStill();
    match.Step(40);
    float x = -40.0f;
    for (PlayerController* p : GameManager::instance->GetPlayers()) {
      test::MatchScene::Place(p, {x, 0, 0}, {x, 0, 60});
      x += 3.0f;
    }
    BallController* ball = BallController::instance.get();
    ball->transform().setPosition({v.x > 0 ? 47.0f : -47.0f, 0.11f, v.z > 0 ? 30.0f : -30.0f});
    ball->rigidbody->setVelocity(v * 2.0f);
    float deepest = 0.0f;
    for (int i = 0; i < 240; ++i) {
      match.Step();
      const Vec3 at = BallController::GetPosition();
      deepest = std::max(deepest, std::abs(at.x) + std::abs(at.z));
    }
    // The corner board cuts 3 m off each leg of the corner (52.5 by 37.8).
    EXPECT_LT(deepest, 52.5f + 37.8f - 3.0f + 0.3f);
  }
}
