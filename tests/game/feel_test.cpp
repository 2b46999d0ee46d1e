// How the person's player answers the stick, measured frame by frame with
// scripted input: a run starts within a few frames of the key, a reversal
// turns him round and away quickly, and the runs keep their speeds.
#include <gtest/gtest.h>

#include "game_input.h"
#include "game_test_support.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"

using namespace football;
using engine::Vec3;

namespace {

constexpr float kFps = 60.0f;

// A1 alone on the small pitch (not even the ball), selected, standing still
// facing +z (up on the stick).
struct Alone {
  test::SmallPitch pitch;
  test::GameInput input{*pitch.eng};
  PlayerController* player = pitch.A1Alone({"A_2", "B_1", "B_2", "Ball"});

  // Frames until he runs at 1 m/s or more along `way` (0 if not within a second).
  int FramesUntilMoving(const Vec3& way) {
    for (int i = 1; i <= static_cast<int>(kFps); ++i) {
      pitch.eng->Frame(1.0f / kFps);
      if (engine::math::Dot(player->Body()->velocity(), way) >= 1.0f) return i;
    }
    return 0;
  }
  // His mean speed along `way` over the next second.
  float Speed(const Vec3& way) {
    const Vec3 from = player->transform().position();
    pitch.Seconds(1.0f);
    return engine::math::Dot(player->transform().position() - from, way);
  }
};

}  // namespace

TEST(FeelTest, ARunStartsWithinThreeFramesOfTheStickAndAReversalTakesUnderAThirdOfASecond) {
  Alone a;
  const Vec3 up(0.0f, 0.0f, 1.0f), down(0.0f, 0.0f, -1.0f);
  a.input.Set("P1_Vertical1", 1.0f);
  const int start = a.FramesUntilMoving(up);
  EXPECT_GT(start, 0);
  EXPECT_LE(start, 3) << "frames from the key to a run";
  a.pitch.Seconds(1.0f);
  EXPECT_NEAR(a.Speed(up), 6.0f, 0.15f) << "the run keeps the animation's speed";

  a.input.Set("P1_Vertical1", -1.0f);
  const int reversal = a.FramesUntilMoving(down);
  EXPECT_GT(reversal, 0);
  EXPECT_LT(reversal / kFps, 0.35f) << "seconds from the stick turned round to running the other way";
  a.pitch.Seconds(1.0f);
  EXPECT_NEAR(a.Speed(down), 6.0f, 0.15f);

  a.input.Set("P1_RT", 1.0f);
  a.pitch.Seconds(1.0f);
  EXPECT_NEAR(a.Speed(down), 9.6f, 0.25f) << "and the sprint its own";
}
