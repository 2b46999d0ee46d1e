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
