// Game controllers through SDL, without hardware: SDL's virtual controllers
// are plugged in and out (no video is started, only controller support).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "tests/platform/virtual_pad.h"

using namespace engine;

namespace {

InputMap PadMap() {
  return InputMap::Parse(R"({
    "buttons": {"P1_Jump": {"controller": 1, "gamepad": ["A"]}, "P2_Jump": {"controller": 2, "gamepad": ["A"]}},
    "axes": {"P1_MoveX": {"controller": 1, "gamepadAxes": ["LeftX"]}}
  })",
                         "pads.json", {});
}

class InputGamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    sys = std::make_unique<InputSystem>(PadMap());
    if (!sys->EnableDevices()) GTEST_SKIP() << "SDL controller support unavailable: " << SDL_GetError();
  }
  void TearDown() override {
    for (SDL_Joystick* j : sticks) SDL_JoystickClose(j);
    sys.reset();
  }
  // Plugs in a virtual standard controller; returns its joystick handle.
  SDL_Joystick* Plug() {
    SDL_Joystick* j = test::PlugVirtualPad("test pad");
    EXPECT_NE(j, nullptr) << SDL_GetError();
    sticks.push_back(j);
    return j;
  }
  void Unplug(SDL_Joystick* j) {
    std::erase(sticks, j);
    test::UnplugVirtualPad(j);
  }
  // What the window does each frame: poll, hand over, start the frame.
  void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) sys->HandleSdlEvent(e);
    sys->state().BeginFrame();
  }
  std::unique_ptr<InputSystem> sys;
  std::vector<SDL_Joystick*> sticks;
};

}  // namespace

TEST_F(InputGamepad, ControllersNumberInPlugOrderAndAFreedNumberIsReused) {
  SDL_Joystick* first = Plug();
  Frame();
  SDL_Joystick* second = Plug();
  Frame();

  SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_A, 1);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("P2_Jump"));
  EXPECT_FALSE(Input::GetButton("P1_Jump"));

  SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("P1_Jump"));
  EXPECT_FLOAT_EQ(Input::GetAxis("P1_MoveX"), 1.0f);

  Unplug(first);  // what it held is let go; the second keeps its number
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("P1_Jump"));
  EXPECT_EQ(Input::GetAxis("P1_MoveX"), 0.0f);
  EXPECT_TRUE(Input::GetButton("P2_Jump"));

  SDL_Joystick* third = Plug();  // takes the free number 1
  Frame();
  SDL_JoystickSetVirtualButton(third, SDL_CONTROLLER_BUTTON_A, 1);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("P1_Jump"));
}

TEST_F(InputGamepad, ControllersPluggedInBeforeTheStartAreOpenAtOnceWithTheirNames) {
  Plug();
  auto later = std::make_unique<InputSystem>(PadMap());
  ASSERT_TRUE(later->EnableDevices());
  auto found = later->controllers();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].number, 1);
  EXPECT_EQ(found[0].name, "test pad");
}
