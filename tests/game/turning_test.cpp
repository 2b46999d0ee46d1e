// How the person's player turns to the stick: the same at any frame rate,
// quick without swinging past, and a sprint's plant-and-turn as wide as the
// stick asks.
#include <gtest/gtest.h>

#include <cmath>

#include "control/multi_selection.h"
#include "game_input.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"

using namespace football;
using engine::Vec3;

namespace {

struct Turn {
  float within10 = -1.0f;  // seconds until the facing is within 10 degrees of the stick
  float swingPast = 0.0f;  // the largest angle off once it first got within 5 degrees
};

// A1 stands facing +z (as the camera looks); the stick is held at `degrees`
// to the right of up, the sprint button as given, for `seconds` at `fps`.
class TurningTest : public ::testing::Test {
 protected:
  Turn Hold(float degrees, float fps, float seconds = 2.0f, bool sprint = false) {
    test::SmallPitch pitch;
    test::GameInput input{*pitch.eng};
    // Nobody else takes part.
    player = pitch.A1Alone({"A_2", "B_1", "B_2"});
    if (sprint) {
      input.Press("P1_RT");
      input.Set("P1_Vertical1", 1.0f);
      pitch.Seconds(1.0f);
      start = Yaw();
    }
    const float r = degrees * engine::math::kPi / 180.0f;
    input.Set("P1_Horizontal1", std::sin(r));
    input.Set("P1_Vertical1", std::cos(r));
    const Vec3 want(std::sin(r), 0.0f, std::cos(r));
    Turn t;
    bool close = false;
    for (int i = 1; i <= static_cast<int>(seconds * fps); ++i) {
      pitch.eng->Frame(1.0f / fps);
      Vec3 f = player->transform().forward();
      float off = engine::math::Angle(engine::math::Normalized(Vec3(f.x, 0.0f, f.z)), want);
      if (t.within10 < 0.0f && off < 10.0f) t.within10 = static_cast<float>(i) / fps;
      close = close || off < 5.0f;
      if (close) t.swingPast = std::max(t.swingPast, off);
    }
    end = Yaw();
    return t;
  }
  float Yaw() const { return engine::math::ToEuler(player->transform().rotation()).y; }
  PlayerController* player = nullptr;
  float start = 0.0f, end = 0.0f;
};

}  // namespace

TEST_F(TurningTest, FacingTheStickTakesTheSameTimeAtThirtySixtyAndAHundredAndTwentyFrames) {
  for (float degrees : {90.0f, 180.0f}) {
    const Turn at60 = Hold(degrees, 60.0f);
    ASSERT_GT(at60.within10, 0.0f) << degrees;
    EXPECT_LT(at60.within10, degrees > 90.0f ? 0.45f : 0.3f) << "quick enough to dribble";
    for (float fps : {30.0f, 60.0f, 120.0f}) {
      const Turn t = Hold(degrees, fps);
      EXPECT_NEAR(t.within10, at60.within10, 0.1f * at60.within10) << degrees << " degrees at " << fps << " fps";
      EXPECT_LT(t.swingPast, 8.0f) << "no swinging past the stick, " << degrees << " degrees at " << fps << " fps";
    }
  }
}

TEST_F(TurningTest, ASprintsPlantAndTurnTurnsAsFarAsTheStickAsks) {
  for (float degrees : {100.0f, 140.0f, -105.0f}) {
    Hold(degrees, 60.0f, 1.0f, true);
    EXPECT_NEAR(std::remainder(end - start, 360.0f), degrees, 12.0f) << "stick at " << degrees;
  }
}
