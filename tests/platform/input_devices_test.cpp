// Keys and game controllers behind the named inputs: several bindings of one
// name, per-frame edges, dead zones, trigger buttons, controller numbers,
// unplugging, focus loss, and SDL events turned into engine keys.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"

using namespace engine;

namespace {

// Reports made-up device changes to an InputState, or SDL events to an InputSystem, and reads the
// outcome through the static Input queries. A reported change waits until the next BeginFrame, so
// the order is report, begin a frame, then ask. The queries name no state: they answer from the
// current one, so a test has to keep its state or system alive while it asks. The tests with an
// Engine let Frame begin the frame for them. The expected numbers rest on this map's dead zone of
// 0.2 and trigger threshold of 0.5.
InputMap DeviceMap() {
  // The empty requirement passed last asks for no particular names. Escape is bound to nothing
  // here, which lets a later test add it to one copy of the map and tell the two copies apart.
  return InputMap::Parse(R"({
    "deadZone": 0.2,
    "triggerThreshold": 0.5,
    "buttons": {
      "P1_Jump": {"keys": ["Space", "C"], "controller": 1, "gamepad": ["A"]},
      "P1_Fire": {"keys": ["LeftShift"], "controller": 1, "gamepadAxes": ["RightTrigger"]},
      "P2_Jump": {"keys": ["Keypad0"], "controller": 2, "gamepad": ["A"]}
    },
    "axes": {
      "P1_MoveX": {"keys": [["A", "D"]], "controller": 1, "gamepadAxes": ["LeftX"]},
      "P1_MoveY": {"keys": [["S", "W"]], "controller": 1, "gamepadAxes": ["-LeftY"]}
    }
  })",
                         "devices.json", {});
}

// The three answers are compared together, so a stray edge fails a check as surely as a wrong held
// value. Down and up may both be true in one frame while held is false.
struct Edges {
  bool held, down, up;
  bool operator==(const Edges&) const = default;
};
Edges Jump(const char* name = "P1_Jump") {
  return {Input::GetButton(name), Input::GetButtonDown(name), Input::GetButtonUp(name)};
}

// Fields not set here stay zero, the layout-dependent key symbol among them, so the key can be
// recognised only by its scancode, that is by its position.
SDL_Event KeyEvent(SDL_Scancode sc, bool down, int repeat = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}

}  // namespace

TEST(InputDevices, ANameIsHeldWhileAnyBindingHoldsItWithOneEdgeEachWay) {
  InputState s(DeviceMap());
  s.KeyChanged(KeyCode::Space, true);
  s.BeginFrame();
  EXPECT_EQ(Jump(), (Edges{true, true, false}));
  s.GamepadButtonChanged(1, GamepadButton::A, true);  // a second binding joins
  s.KeyChanged(KeyCode::Space, false);                // the first lets go
  // Both changes fall between the same two frames. The name was held before and is held after, so
  // neither edge may show although one binding was pressed and another released.
  s.BeginFrame();
  EXPECT_EQ(Jump(), (Edges{true, false, false}));
  s.GamepadButtonChanged(1, GamepadButton::A, false);
  s.BeginFrame();
  EXPECT_EQ(Jump(), (Edges{false, false, true}));
  s.BeginFrame();
  EXPECT_EQ(Jump(), (Edges{false, false, false}));
}

TEST(InputDevices, ChangesBetweenFramesShowInTheNextFrameOnly) {
  InputState s(DeviceMap());
  s.BeginFrame();
  s.KeyChanged(KeyCode::C, true);  // arrives while a frame runs: that frame keeps its answers
  EXPECT_EQ(Jump(), (Edges{false, false, false}));
  s.KeyChanged(KeyCode::C, false);
  // Press and release are both taken in by this one frame. Comparing only the held value with the
  // previous frame would find false twice and lose the tap.
  s.BeginFrame();
  EXPECT_EQ(Jump(), (Edges{false, true, true}));  // a tap between two frames shows both ways
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::C));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::C));
  EXPECT_FALSE(Input::GetKey(KeyCode::C));
}

TEST(InputDevices, AxesCombineKeysAndSticksWithDeadZoneAndInversion) {
  InputState s(DeviceMap());
  struct Case {
    float stickX, stickY;
    bool keyA, keyW;
    float moveX, moveY;
  };
  // In the last two rows a key competes with the stick. Stick x 0.6 gives 0.5, but A gives -1,
  // which is larger in size and wins. Stick y 0.5 gives (0.5-0.2)/0.8 = 0.375, turned to -0.375 by
  // the minus in "-LeftY", and W's 1 wins.
  const Case cases[] = {
      {0.0f, 0.0f, false, false, 0.0f, 0.0f},  {0.15f, -0.1f, false, false, 0.0f, 0.0f},  // inside the dead zone
      {0.6f, 0.0f, false, false, 0.5f, 0.0f},   // stretched past the dead zone: (0.6-0.2)/0.8
      {1.0f, -1.0f, false, false, 1.0f, 1.0f},  // stick up (reported negative) is a positive y
      {0.6f, 0.0f, true, false, -1.0f, 0.0f},   // the larger deflection wins
      {0.0f, 0.5f, false, true, 0.0f, 1.0f},
  };
  // One state serves all rows, so each row sets both sticks and both keys; otherwise a key held in
  // one row would leak into the next.
  for (const Case& c : cases) {
    s.GamepadAxisChanged(1, GamepadAxis::LeftX, c.stickX);
    s.GamepadAxisChanged(1, GamepadAxis::LeftY, c.stickY);
    s.KeyChanged(KeyCode::A, c.keyA);
    s.KeyChanged(KeyCode::W, c.keyW);
    s.BeginFrame();
    EXPECT_NEAR(Input::GetAxis("P1_MoveX"), c.moveX, 1e-5f) << c.stickX << "," << c.stickY;
    EXPECT_NEAR(Input::GetAxis("P1_MoveY"), c.moveY, 1e-5f) << c.stickX << "," << c.stickY;
  }
}

TEST(InputDevices, ATriggerHoldsItsButtonPastTheThreshold) {
  InputState s(DeviceMap());
  // The steps cross 0.5 once upward (0.3 to 0.7) and once downward (0.9 to 0.2), with one move
  // above it that must leave the button held.
  const std::pair<float, bool> steps[] = {{0.3f, false}, {0.7f, true}, {0.9f, true}, {0.2f, false}};
  for (auto [value, held] : steps) {
    s.GamepadAxisChanged(1, GamepadAxis::RightTrigger, value);
    s.BeginFrame();
    EXPECT_EQ(Input::GetButton("P1_Fire"), held) << value;
  }
}

TEST(InputDevices, EachControllerFeedsOnlyItsOwnNamesAndUnpluggingLetsGo) {
  InputState s(DeviceMap());
  s.GamepadButtonChanged(2, GamepadButton::A, true);
  s.BeginFrame();
  EXPECT_EQ(Jump("P2_Jump"), (Edges{true, true, false}));
  EXPECT_EQ(Jump("P1_Jump"), (Edges{false, false, false}));
  // No release of A is reported, so the disconnect itself has to let go of what the controller
  // held and produce the up edge.
  s.GamepadDisconnected(2);
  s.BeginFrame();
  EXPECT_EQ(Jump("P2_Jump"), (Edges{false, false, true}));
}

TEST(InputDevices, SdlKeyEventsByPositionIgnoringRepeatsAndFocusLossLetsGo) {
  InputSystem sys(DeviceMap());
  sys.HandleSdlEvent(KeyEvent(SDL_SCANCODE_SPACE, true));
  sys.HandleSdlEvent(KeyEvent(SDL_SCANCODE_D, true));
  sys.state().BeginFrame();
  EXPECT_EQ(Jump(), (Edges{true, true, false}));
  EXPECT_EQ(Input::GetAxis("P1_MoveX"), 1.0f);
  EXPECT_TRUE(Input::GetKey(KeyCode::D));

  sys.HandleSdlEvent(KeyEvent(SDL_SCANCODE_SPACE, true, 1));  // auto-repeat is no new press
  sys.state().BeginFrame();
  EXPECT_EQ(Jump(), (Edges{true, false, false}));

  // Space and D are still down and no key-up follows. Losing focus alone must release both, since
  // the window may never hear of the real releases.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  sys.HandleSdlEvent(focus);
  sys.state().BeginFrame();
  EXPECT_EQ(Jump(), (Edges{false, false, true}));
  EXPECT_EQ(Input::GetAxis("P1_MoveX"), 0.0f);
}

TEST(InputDevices, AScriptedSystemIgnoresTheDevices) {
  auto map = DeviceMap();
  InputSystem sys(DeviceMap());
  sys.UseScript(InputScript::Parse("", "empty.script", map));
  // This same press holds P1_Jump when no script is in use, as the test above shows; here the
  // empty script leaves the name unheld.
  sys.HandleSdlEvent(KeyEvent(SDL_SCANCODE_SPACE, true));
  sys.state().BeginFrame();
  EXPECT_FALSE(Input::GetButton("P1_Jump"));
}

TEST(InputDevices, EventsPolledFromTheEventSourceCountForTheFrameBeingStarted) {
  Engine eng;
  auto owned = std::make_unique<InputSystem>(DeviceMap());
  // Taken before the move, because ownership passes to the engine on the next line and owned is
  // null afterwards.
  InputSystem* sys = owned.get();
  eng.AddSystem(std::move(owned));
  std::vector<SDL_Event> queue;
  // The source hands over what is queued and empties the queue, so an event is delivered once. It
  // captures queue by reference, so no frame may run after queue is gone.
  sys->SetEventSource([&] {
    for (const SDL_Event& e : queue) sys->HandleSdlEvent(e);
    queue.clear();
  });
  queue = {KeyEvent(SDL_SCANCODE_C, true)};
  // The press is seen after this very call, which holds only if the source is polled before the
  // state begins its frame. Polling afterwards would delay the edge by one frame.
  eng.Frame(1.0f / 60.0f);
  EXPECT_EQ(Jump(), (Edges{true, true, false}));
  queue = {KeyEvent(SDL_SCANCODE_C, false)};
  eng.Frame(1.0f / 60.0f);
  EXPECT_EQ(Jump(), (Edges{false, false, true}));
}

TEST(InputDevices, SeparatedDevicesFeedAStateOfTheirOwnAndTheFrameTakesOnlyWhatIsHandedIn) {
  Engine engine;
  auto owned = std::make_unique<InputSystem>(DeviceMap());
  InputSystem& input = *owned;
  engine.AddSystem(std::move(owned));
  InputMap deviceMap = DeviceMap();
  deviceMap.AddKey("P1_Jump", KeyCode::Escape);  // a key of the devices' own
  InputState& devices = input.SeparateDevices(std::move(deviceMap));
  EXPECT_EQ(InputState::Current(), &input.state()) << "the game still answers from its own state";

  input.HandleSdlEvent(KeyEvent(SDL_SCANCODE_ESCAPE, true));
  // A named change carries the entry's index in the map instead of its name, so the index is
  // looked up in the map of the state that will receive it. The value 1 is a press.
  InputChange jump;
  jump.kind = InputChange::Kind::Named;
  jump.code = input.state().map().IndexOf("P1_Jump");
  jump.value = 1.0f;
  input.Append(2, jump);
  engine.Frame(1.0f / 60.0f);
  // The devices' state is begun by hand. Its down edge is still there afterwards, so the engine's
  // frame had not already used it up.
  devices.BeginFrame();
  EXPECT_TRUE(devices.DownAt(devices.map().IndexOf("P1_Jump"))) << "the device's press went to its own state";
  EXPECT_EQ(Jump(), (Edges{false, false, false})) << "and not to the frame's answers";
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(Jump(), (Edges{true, true, false})) << "the change handed in for frame 2 acts in frame 2";

  // The press handed in for frame 2 never got a release. Joining drops it, and the next frame
  // reports that as an ordinary up edge.
  input.JoinDevices();
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(Jump(), (Edges{false, false, true})) << "joined again, nothing handed in is held";
  input.HandleSdlEvent(KeyEvent(SDL_SCANCODE_SPACE, true));
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(Jump(), (Edges{true, true, false})) << "the devices drive the answers again";
}
