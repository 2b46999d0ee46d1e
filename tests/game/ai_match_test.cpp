// A minute of computer against computer on the full match scene: everybody
// plays, off-ball players keep their shape, the ball changes hands and the
// statistics count what happened.
#include <gtest/gtest.h>

#include "ball/ball_controller.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "match/match_statistics.h"
#include "player/player_controller.h"
#include "player/utility_extensions.h"

using namespace football;

TEST(ComputerAgainstComputer, AMinuteOfPlayMovesEverybodyKeepsTheShapeAndChangesHands) {
  test::MatchScene match;
  long offBall = 0, inShape = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    match.Step();
    // Nobody is there to press continue after a goal.
    if (engine::Time::timeScale() == 0.0f) engine::Time::setTimeScale(1.0f);
    for (PlayerController* p : GameManager::instance->GetPlayers()) {
      if (BallControllerExtensions::IsMyBall(p) || GameManagerExtensions::IsSelected(p) ||
          PlayerControllerExtensions::KeepsGoal(p))
        continue;
      const CampPlaceType phase =
          BallControllerExtensions::IsBallfromMyTeam(p) ? CampPlaceType::attack : CampPlaceType::defense;
      engine::Vec3 spot;
      ASSERT_TRUE(GameManagerExtensions::GetFieldSpot(p, phase, spot));
      ++offBall;
      inShape += UtilityExtensions::Distance(p, spot) <= 10.0f;
    }
  }
  // The ball changes hands every few seconds and the block moves up or back
  // each time, besides following the ball, and the two mates nearest a
  // carrier leave their spots to support him: a good part of the time
  // players are on their way.
  EXPECT_GT(double(inShape) / double(offBall), 0.5) << "off-ball players within 10 m of the spot of the phase";

  MatchStats s = MatchStatistics::instance->Snapshot();
  ASSERT_EQ(s.players.size(), 22u);
  // A keeper keeps his goal: he moves, but less than anybody on the field.
  for (const PlayerStatistics& p : s.players)
    EXPECT_GT(p.distanceMetres, p.name.ends_with("_0") ? 5.0 : 20.0) << p.name << " moved";
  EXPECT_GE(s.possessionChanges, 2);
  EXPECT_GE(s.teams[0].passesCompleted + s.teams[1].passesCompleted, 4) << "carriers find their mates";
  EXPECT_GT(s.teams[0].possession, 0.1);
  EXPECT_GT(s.teams[1].possession, 0.1);
}
