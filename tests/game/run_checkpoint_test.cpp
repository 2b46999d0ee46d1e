// What a replay's checkpoints take from the match: the score, who is
// selected and the settings the run uses, but not the window's size.
#include <gtest/gtest.h>

#include <functional>

#include "ball/ball_controller.h"
#include "control/multi_selection.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "platform/replay/run_hash.h"

using namespace football;

TEST(RunCheckpoint, TheFingerprintTakesTheScoreTheSelectionAndTheSettingsButNotTheWindow) {
  test::SmallPitch pitch;
  pitch.Step(30);
  // The team's player who is not selected now.
  PlayerController* other = pitch.Get<PlayerController>("A_1");
  if (GameManager::instance->IsSelectedPlayer(other)) other = pitch.Get<PlayerController>("A_2");
  struct {
    const char* what;
    std::function<void()> change;
    bool counts;
  } cases[] = {
      {"a goal", [] { ++BallController::ScoreA; }, true},
      {"another selected player", [&] { GameManager::instance->teamRecord1().MultSelection()->SelectPlayer(other); },
       true},
      {"a setting the match uses", [&] { pitch.eng->settings().SetInt("MatchMinutes", 7); }, true},
      {"the window's size", [&] { pitch.eng->settings().SetInt("WindowWidth", 999); }, false},
      {"full screen", [&] { pitch.eng->settings().SetInt("FullScreen", 1); }, false},
  };
  for (const auto& c : cases) {
    const std::uint64_t before = engine::RunHash(*pitch.eng);
    c.change();
    EXPECT_EQ(engine::RunHash(*pitch.eng) != before, c.counts) << c.what;
  }
  BallController::ScoreA = 0;
}
