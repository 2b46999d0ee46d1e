// The devices a person plays with, through the game's own input map, as SDL
// hands their events to the input system: two people on one keyboard, a game
// controller (SDL's virtual one, so no hardware is needed) and the on-screen
// stick and buttons under synthetic fingers.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "control/multi_selection.h"
#include "game_input.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "player/player_controller.h"
#include "tests/platform/virtual_pad.h"

using namespace football;
using engine::Vec3;

namespace {

class DevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pitch.Seconds(0.6f);
    a1 = pitch.Get<PlayerController>("A_1");
    b1 = pitch.Get<PlayerController>("B_1");
    // Team B gets the second person; each team drives the player nearest its own corner.
    GameManager& gm = *GameManager::instance;
    gm.teamRecord2().inputType = ControllerInputType::Controller2;
    for (TeamManager* t : {&gm.teamRecord1(), &gm.teamRecord2()}) t->selectionMode = GameOptionMode::manual;
    gm.teamRecord1().MultSelection()->SelectPlayer(a1);
    gm.teamRecord2().MultSelection()->SelectPlayer(b1);
    // Nobody else in the way of a run toward +z: the others leave the pitch.
    for (const char* other : {"A_2", "B_2"}) pitch.Get(other)->SetActive(false);
    pitch.Step();
  }
  void Send(const SDL_Event& e) { input.system().HandleSdlEvent(e); }
  void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    Send(e);
  }
  void Finger(Uint32 type, long id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Send(e);
  }
  // How far each player got toward +z (the camera's forward) in `seconds`.
  Vec3 Run(float seconds) {
    Vec3 a = a1->transform().position(), b = b1->transform().position();
    pitch.Seconds(seconds);
    return {a1->transform().position().z - a.z, b1->transform().position().z - b.z, 0.0f};
  }
  test::SmallPitch pitch;
  test::GameInput input{*pitch.eng};
  PlayerController *a1, *b1;
};

}  // namespace

TEST_F(DevicesTest, TwoPeopleShareTheKeyboardEachDrivingHisOwnTeam) {
  Key(SDL_SCANCODE_W, true);  // player 1 up
  Vec3 moved = Run(1.5f);
  EXPECT_GT(moved.x, 4.0f) << "player 1's man runs";
  EXPECT_NEAR(moved.y, 0.0f, 0.2f) << "player 2's man stands";
  Key(SDL_SCANCODE_W, false);
  Key(SDL_SCANCODE_UP, true);      // player 2 up
  Key(SDL_SCANCODE_RSHIFT, true);  // and sprinting
  pitch.Step(2);
  EXPECT_EQ(b1->Locomotion()->motionType, LocomotionType::soccer);
  EXPECT_EQ(a1->Locomotion()->motionType, LocomotionType::normal);
  moved = Run(1.5f);
  EXPECT_GT(moved.y, 4.0f) << "player 2's man turns round and runs";
  EXPECT_LT(moved.x, 2.5f) << "player 1's man coasts to a stop";
}

TEST_F(DevicesTest, AGameControllerDrivesPlayerOnesMan) {
  if (!input.system().EnableDevices()) GTEST_SKIP() << "SDL controller support unavailable: " << SDL_GetError();
  SDL_Joystick* pad = engine::test::PlugVirtualPad("virtual pad");
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  // What the window does before every frame.
  input.system().SetEventSource([this] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.system().HandleSdlEvent(e);
  });
  pitch.Step();
  ASSERT_EQ(input.system().controllers().size(), 1u);
  EXPECT_EQ(input.system().controllers()[0].number, 1);

  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);        // pushed up
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);  // sprint
  pitch.Step(2);
  EXPECT_EQ(a1->Locomotion()->motionType, LocomotionType::soccer);
  Vec3 moved = Run(1.5f);
  EXPECT_GT(moved.x, 6.0f);
  EXPECT_NEAR(moved.y, 0.0f, 0.2f) << "the first controller is player 1's";

  input.system().SetEventSource({});
  engine::test::UnplugVirtualPad(pad);
}

TEST_F(DevicesTest, TheOnScreenStickAndButtonsDrivePlayerOnesManUnderAFinger) {
  // The left half belongs to player 1: its stick rests at (0.12, 0.72), a
  // radius of 0.15 screen heights; the RT button sits at (0.4525, 0.44).
  Finger(SDL_FINGERDOWN, 1, 0.12f, 0.72f);
  Finger(SDL_FINGERMOTION, 1, 0.12f, 0.57f);  // a full push up
  Finger(SDL_FINGERDOWN, 2, 0.4525f, 0.44f);
  pitch.Step(2);
  EXPECT_EQ(a1->Locomotion()->motionType, LocomotionType::soccer) << "RT held: sprinting";
  Vec3 moved = Run(1.0f);
  EXPECT_GT(moved.x, 4.0f);
  EXPECT_NEAR(moved.y, 0.0f, 0.2f);
  Finger(SDL_FINGERUP, 2, 0.4525f, 0.44f);
  Finger(SDL_FINGERUP, 1, 0.12f, 0.57f);
  pitch.Step(2);
  EXPECT_EQ(a1->Locomotion()->motionType, LocomotionType::normal);
  EXPECT_NEAR(a1->speed, 0.0f, 1e-4f) << "the stick springs back";
}
