// On-screen controls: fingers and the mouse on sticks and buttons publish the
// same names as keys and controllers.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/input_state.h"

using namespace engine;

namespace {

// A square screen keeps the arithmetic plain: one height is one width.
InputMap TouchMap() {
  return InputMap::Parse(R"({
    "buttons": {"Jump": {}, "Fire": {}},
    "axes": {"MoveX": {}, "MoveY": {}},
    "touch": {"regions": [{"rect": [0, 0, 0.5, 1],
      "sticks": [{"center": [0.2, 0.7], "radius": 0.1, "deadZone": 0.2, "horizontal": "MoveX", "vertical": "MoveY"}],
      "buttons": [{"name": "Jump", "label": "J", "center": [0.4, 0.8], "radius": 0.05}]}]}
  })",
                         "touch.json", {});
}

class InputTouch : public ::testing::Test {
 protected:
  void SetUp() override { s.SetScreenSize(1000, 1000); }
  InputState s{TouchMap()};
};

}  // namespace

TEST_F(InputTouch, AFingerOnAButtonHoldsItUntilLifted) {
  s.FingerDown(7, {0.41f, 0.79f});
  s.BeginFrame();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  s.FingerMoved(7, {0.3f, 0.5f});  // sliding off does not let go
  s.BeginFrame();
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_EQ(Input::GetAxis("MoveX"), 0.0f);  // nor does it move the stick
  s.FingerUp(7, {0.3f, 0.5f});
  s.BeginFrame();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(InputTouch, TheStickGivesDirectionWithYUpDeadZoneAndClamp) {
  struct Case {
    Vec2 at;
    float x, y;
  };
  const Case cases[] = {
      {{0.2f, 0.7f}, 0.0f, 0.0f},   {{0.21f, 0.7f}, 0.0f, 0.0f},  // inside the dead zone
      {{0.3f, 0.7f}, 1.0f, 0.0f},                                 // full right
      {{0.2f, 0.6f}, 0.0f, 1.0f},                                 // up the screen is a positive y
      {{0.2f, 0.95f}, 0.0f, -1.0f},                               // beyond the rim clamps
      {{0.26f, 0.7f}, 0.5f, 0.0f},                                // (0.6 - 0.2) / 0.8
  };
  s.FingerDown(1, {0.2f, 0.7f});
  for (const Case& c : cases) {
    s.FingerMoved(1, c.at);
    s.BeginFrame();
    EXPECT_NEAR(Input::GetAxis("MoveX"), c.x, 1e-4f) << c.at.x << "," << c.at.y;
    EXPECT_NEAR(Input::GetAxis("MoveY"), c.y, 1e-4f) << c.at.x << "," << c.at.y;
  }
  s.FingerUp(1, {0.2f, 0.95f});
  s.BeginFrame();
  EXPECT_EQ(Input::GetAxis("MoveY"), 0.0f);
}

TEST_F(InputTouch, ALandingAwayFromTheStickMovesItUnderTheFingerAndTheViewShowsIt) {
  s.FingerDown(3, {0.1f, 0.2f});  // in the region, far from the stick
  s.BeginFrame();
  EXPECT_EQ(Input::GetAxis("MoveX"), 0.0f);
  const auto& views = Input::touchControls();
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0].kind, TouchControlView::Kind::Stick);
  EXPECT_TRUE(views[0].pressed);
  EXPECT_FLOAT_EQ(views[0].center.x, 0.1f);
  EXPECT_FLOAT_EQ(views[0].restCenter.x, 0.2f);
  s.FingerMoved(3, {0.0f, 0.2f});
  s.BeginFrame();
  EXPECT_NEAR(Input::GetAxis("MoveX"), -1.0f, 1e-4f);
  EXPECT_NEAR(views[0].knob.x, -1.0f, 1e-4f);
  s.FingerUp(3, {0.0f, 0.2f});
  EXPECT_FALSE(views[0].pressed);
  EXPECT_FLOAT_EQ(views[0].center.x, 0.2f);
}

TEST_F(InputTouch, StickAndButtonTakeTwoFingersAtOnceAndOutsideTheRegionsNothingHappens) {
  s.FingerDown(1, {0.2f, 0.7f});
  s.FingerDown(2, {0.4f, 0.8f});
  s.FingerDown(3, {0.8f, 0.5f});  // no region there
  s.FingerMoved(1, {0.3f, 0.7f});
  s.BeginFrame();
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_NEAR(Input::GetAxis("MoveX"), 1.0f, 1e-4f);
  ASSERT_EQ(Input::touches().size(), 3u);
  EXPECT_TRUE(Input::touches()[2].began);
  EXPECT_FLOAT_EQ(Input::touches()[2].position.x, 800.0f);
  s.FingerUp(3, {0.8f, 0.5f});
  s.BeginFrame();
  ASSERT_EQ(Input::touches().size(), 3u);
  EXPECT_TRUE(Input::touches()[2].ended);
  EXPECT_FALSE(Input::touches()[2].began);
  s.BeginFrame();
  EXPECT_EQ(Input::touches().size(), 2u);  // a lifted finger is gone the frame after
}

TEST_F(InputTouch, TheMouseStandsInForAFinger) {
  s.MouseButton(true, {400.0f, 800.0f});
  s.BeginFrame();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_EQ(Input::mousePosition(), (Vec2{400.0f, 800.0f}));
  s.MouseButton(false, {400.0f, 800.0f});
  s.BeginFrame();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
}

TEST_F(InputTouch, DisabledControlsLetGoAndTakeNoFingers) {
  s.FingerDown(1, {0.4f, 0.8f});
  s.BeginFrame();
  Input::SetTouchControlsEnabled(false);
  s.BeginFrame();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  s.FingerDown(2, {0.4f, 0.8f});
  s.BeginFrame();
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::touches().empty());  // the touch itself is still reported
}
