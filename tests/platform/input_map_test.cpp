// Input map files: what loads, and the errors for what does not.
#include "platform/input/input_map.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Gives map texts to InputMap::Parse and checks either the entries it builds or the text of the
// LoadError it throws. The good map is read back through Find, IndexOf and touch(). Broken texts
// go through ErrorOf, which turns the throw into a string that is searched for the place and the
// problem. These required names, two buttons and one axis, apply to both paths, so most broken
// texts still declare them to keep the fault under test the only one.
const InputMapRequirement kNeeds{{"Jump", "Fire"}, {"MoveX"}};

// MoveX overrides the map's dead zone of 0.25 with 0.1, while Fire sets none and inherits it. The
// touch section refers to names declared above it, and its stick uses MoveX for both directions,
// so one axis may fill both roles.
const char* kGoodMap = R"({
  "deadZone": 0.25,
  "buttons": {
    "Jump": {"keys": ["Space", "Keypad0"], "controller": 2, "gamepad": ["A"]},
    "Fire": {"keys": ["LeftShift"], "controller": 1, "gamepadAxes": ["RightTrigger"]}
  },
  "axes": {
    "MoveX": {"keys": [["A", "D"]], "controller": 1, "gamepadAxes": ["-LeftX"], "deadZone": 0.1}
  },
  "touch": {"regions": [{"rect": [0, 0, 0.5, 1],
    "sticks": [{"center": [0.2, 0.7], "radius": 0.1, "horizontal": "MoveX", "vertical": "MoveX"}],
    "buttons": [{"name": "Jump", "label": "J", "center": [0.4, 0.8], "radius": 0.05}]}]}
})";

// The LoadError text of parsing `text` as "maps/test.json", or "" when it loads.
std::string ErrorOf(const std::string& text, const InputMapRequirement& needs = kNeeds) {
  // Only LoadError is caught. Any other exception leaves this function and fails the calling test,
  // so a wrong kind of error cannot pass for a proper refusal.
  try {
    InputMap::Parse(text, "maps/test.json", needs);
  } catch (const LoadError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(InputMap, ReadsBindingsOfEveryKind) {
  InputMap m = InputMap::Parse(kGoodMap, "maps/test.json", kNeeds);
  const InputMap::Entry* jump = m.Find("Jump");
  // ASSERT ends the test here when the entry is missing, before the pointer is used. The size
  // checks below guard their [0] accesses in the same way.
  ASSERT_NE(jump, nullptr);
  EXPECT_FALSE(jump->isAxis);
  EXPECT_EQ(jump->keys, (std::vector<KeyCode>{KeyCode::Space, KeyCode::Keypad0}));
  EXPECT_EQ(jump->controller, 2);
  EXPECT_EQ(jump->gamepadButtons, std::vector<GamepadButton>{GamepadButton::A});

  const InputMap::Entry* move = m.Find("MoveX");
  ASSERT_NE(move, nullptr);
  EXPECT_TRUE(move->isAxis);
  ASSERT_EQ(move->keyPairs.size(), 1u);
  // The order inside a pair carries meaning: the first key pulls the axis negative and the second
  // positive.
  EXPECT_EQ(move->keyPairs[0].negative, KeyCode::A);
  EXPECT_EQ(move->keyPairs[0].positive, KeyCode::D);
  ASSERT_EQ(move->gamepadAxes.size(), 1u);
  // The text "-LeftX" is split in two: the minus becomes a sign of -1 and the rest is looked up as
  // the axis name.
  EXPECT_EQ(move->gamepadAxes[0].axis, GamepadAxis::LeftX);
  EXPECT_EQ(move->gamepadAxes[0].sign, -1.0f);
  EXPECT_FLOAT_EQ(move->deadZone, 0.1f);
  EXPECT_FLOAT_EQ(m.Find("Fire")->deadZone, 0.25f);  // the map's own default

  ASSERT_EQ(m.touch().regions.size(), 1u);
  // Touch controls hold the index of an entry, not its name. Comparing with IndexOf means
  // something only because Jump and MoveX were found above; an absent name gives -1.
  EXPECT_EQ(m.touch().regions[0].buttons[0].name, m.IndexOf("Jump"));
  EXPECT_EQ(m.touch().regions[0].sticks[0].horizontal, m.IndexOf("MoveX"));
  EXPECT_EQ(m.IndexOf("Nope"), -1);
}

TEST(InputMap, BrokenMapsAreRefusedWithFilePositionAndProblem) {
  struct Case {
    const char* what;
    std::string text;
    InputMapRequirement needs;
    std::string expected;  // a part of the message after the file name
  };
  // Two valid sections without the outer braces. A case wraps them in braces and adds one faulty
  // field, so that field is the only thing wrong.
  const std::string both = R"("buttons": {"Jump": {}, "Fire": {}}, "axes": {"MoveX": {}})";
  const Case cases[] = {
      {"a required button is missing", R"({"buttons": {"Jump": {}}, "axes": {"MoveX": {}}})", kNeeds,
       "at /buttons: the map lacks the button \"Fire\""},
      {"a required axis is missing", R"({"buttons": {"Jump": {}, "Fire": {}}})", kNeeds,
       "at /axes: the map lacks the axis \"MoveX\""},
      {"an unknown key", R"({"buttons": {"Jump": {"keys": ["Spacebar"]}, "Fire": {}}, "axes": {"MoveX": {}}})", kNeeds,
       "at /buttons/Jump/keys/0: unknown key \"Spacebar\""},
      {"an unknown key in an axis pair",
       R"({"buttons": {"Jump": {}, "Fire": {}}, "axes": {"MoveX": {"keys": [["A", "Dee"]]}}})", kNeeds,
       "at /axes/MoveX/keys/0/1: unknown key \"Dee\""},
      {"an axis key that is not a pair", R"({"buttons": {"Jump": {}, "Fire": {}}, "axes": {"MoveX": {"keys": ["A"]}}})",
       kNeeds, "at /axes/MoveX/keys/0: expected a key pair [negative, positive]"},
      {"an unknown controller button",
       R"({"buttons": {"Jump": {"controller": 1, "gamepad": ["Triangle"]}, "Fire": {}}, "axes": {"MoveX": {}}})",
       kNeeds, "at /buttons/Jump/gamepad/0: unknown controller button \"Triangle\""},
      {"an unknown controller axis",
       R"({"buttons": {"Jump": {}, "Fire": {}}, "axes": {"MoveX": {"controller": 1, "gamepadAxes": ["-Wheel"]}}})",
       kNeeds, "at /axes/MoveX/gamepadAxes/0: unknown controller axis \"Wheel\""},
      {"controller bindings without a controller",
       R"({"buttons": {"Jump": {"gamepad": ["A"]}, "Fire": {}}, "axes": {"MoveX": {}}})", kNeeds,
       "at /buttons/Jump: controller bindings need \"controller\""},
      {"a controller number out of range",
       R"({"buttons": {"Jump": {"controller": 9, "gamepad": ["A"]}, "Fire": {}}, "axes": {"MoveX": {}}})", kNeeds,
       "at /buttons/Jump/controller: expected a controller number from 1 to 4"},
      {"a controller number that wraps onto 1",
       R"({"buttons": {"Jump": {"controller": 4294967297, "gamepad": ["A"]}, "Fire": {}}, "axes": {"MoveX": {}}})",
       kNeeds, "at /buttons/Jump/controller: expected a controller number from 1 to 4"},
      {"a touch radius past a float",
       "{" + both +
           R"(, "touch": {"regions": [{"buttons": [{"name": "Jump", "center": [0.5, 0.5], "radius": 1e300}]}]}})",
       kNeeds, "/radius: expected a number above 0 (at most 1000000)"},
      {"a required button written as an axis", R"({"buttons": {"Jump": {}}, "axes": {"MoveX": {}, "Fire": {}}})",
       kNeeds, "at /buttons: \"Fire\" must be a button, not an axis"},
      {"one name in both sections", R"({"buttons": {"Jump": {}, "Fire": {}}, "axes": {"MoveX": {}, "Jump": {}}})",
       kNeeds, "at /axes/Jump: \"Jump\" is both a button and an axis"},
      {"an unknown field", "{" + both + R"(, "deadzone": 0.1})", kNeeds, "at /deadzone: unknown field \"deadzone\""},
      {"a dead zone of 1", "{" + both + R"(, "deadZone": 1})", kNeeds,
       "at /deadZone: expected a number from 0 up to (not including) 1"},
      {"a touch button publishing an unknown name",
       "{" + both + R"(, "touch": {"regions": [{"buttons": [{"name": "Kick", "center": [0.5, 0.5]}]}]}})", kNeeds,
       "at /touch/regions/0/buttons/0/name: \"Kick\" is not a name of this map"},
      {"a touch stick publishing a button",
       "{" + both +
           R"(, "touch": {"regions": [{"sticks": [{"center": [0.5, 0.5], "horizontal": "Jump", "vertical": "MoveX"}]}]}})",
       kNeeds, "at /touch/regions/0/sticks/0/horizontal: \"Jump\" must be an axis"},
      {"a JSON syntax error", "{\n  \"buttons\": {\n    \"Jump\": {,\n", kNeeds, "maps/test.json:3:"},
  };
  for (const Case& c : cases) {
    std::string err = ErrorOf(c.text, c.needs);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It also fails for the empty string that ErrorOf gives when a broken map loads.
    EXPECT_EQ(err.rfind("maps/test.json", 0), 0u) << c.what << ": " << err;
    // The expected part may stand anywhere in the message, so further problems listed beside it do
    // no harm.
    EXPECT_NE(err.find(c.expected), std::string::npos) << c.what << ": " << err;
  }
}

TEST(InputMap, EveryProblemOfAFileIsListed) {
  // Three separate faults: a bad key under a button, a bad key in an axis pair and a missing Fire.
  // Finding all three shows that parsing goes on after the first fault and throws once at the end.
  // Their order is left open.
  std::string err =
      ErrorOf(R"({"buttons": {"Jump": {"keys": ["Nope"]}}, "axes": {"MoveX": {"keys": [["A", "Zed"]]}}})");
  EXPECT_NE(err.find("\"Nope\""), std::string::npos) << err;
  EXPECT_NE(err.find("\"Zed\""), std::string::npos) << err;
  EXPECT_NE(err.find("lacks the button \"Fire\""), std::string::npos) << err;
}
