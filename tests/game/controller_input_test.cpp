// The controller-slot queries over the game's own input map, driven by scripts.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "control/controller_input.h"
#include "control/input_names.h"
#include "platform/assets/asset_database.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"

using namespace football;
using engine::Vec2;

namespace {

constexpr auto P1 = ControllerInputType::Controller1;
constexpr auto P2 = ControllerInputType::Controller2;
constexpr auto CPU = ControllerInputType::ControllerCPU;

// Repacks the game's own name lists, buttons first and then axes, as the requirement that both the
// plain load and MapWithBareNames pass along with the map.
engine::InputMapRequirement Required() {
  const auto& n = RequiredInputNames();
  return {n.buttons, n.axes};
}

// The game's map, plus names without a slot prefix, so that a query that
// forgot to short-circuit the computer would find something held.
engine::InputMap MapWithBareNames() {
  engine::AssetDatabase assets(FOOTBALL_ASSET_DIR);
  engine::Json j = assets.ReadJson("input/input_map.json");
  // The added entries are empty objects, so they name no key of their own. In these tests only a
  // script line with the bare name sets them.
  for (const char* b : {"A", "B", "Start"}) j["buttons"][b] = engine::Json::object();
  for (const char* a : {"Horizontal1", "Vertical1", "Horizontal2", "Vertical2"}) j["axes"][a] = engine::Json::object();
  return engine::InputMap::FromJson(j, "input/input_map.json", Required());
}

// Each test calls Frame1 once and then asks the static ControllerInput queries, which take no
// engine argument. The engine is a member so that it and its input system are still alive while
// the test body makes those queries.
class ControllerInputTest : public ::testing::Test {
 protected:
  // Runs the first frame with a script that sets `values` in it, in order.
  void Frame1(std::initializer_list<std::pair<const char*, float>> values) {
    // Builds one JSON object per line. {"P1_Horizontal1", 0.5f} becomes {"frame": 1, "name":
    // "P1_Horizontal1", "value": 0.500000}, and the lines keep the order of the list.
    std::string text;
    for (auto [name, v] : values)
      text += "{\"frame\": 1, \"name\": \"" + std::string(name) + "\", \"value\": " + std::to_string(v) + "}\n";
    // The script is parsed against a second, equal map, because the first one is handed over to
    // the input system.
    auto map = MapWithBareNames();
    auto sys = std::make_unique<engine::InputSystem>(MapWithBareNames());
    sys->UseScript(engine::InputScript::Parse(text, "test.script", map));
    // The script has to be installed before this move, since sys is null afterwards.
    engine.AddSystem(std::move(sys));
    // Exactly one frame runs, so the queries that follow see frame 1 itself, where a press still
    // counts as "down" and not just as held.
    engine.Frame(1.0f / 60.0f);
  }
  engine::Engine engine;
};

}  // namespace

TEST(ControllerInputNames, TheGameMapDefinesEveryNameAMatchQueries) {
  engine::AssetDatabase assets(FOOTBALL_ASSET_DIR);
  engine::InputMap map = engine::InputMap::Load(assets, "input/input_map.json", Required());
  EXPECT_EQ(RequiredInputNames().buttons.size() + RequiredInputNames().axes.size(), 40u);
  for (const char* n : {"P1_X", "P1_Start", "P2_LT", "P2_Stick2", "P1_Horizontal1", "P2_Vertical2"})
    EXPECT_NE(map.Find(n), nullptr) << n;
  // Both people on one keyboard: no key serves two names.
  std::map<engine::KeyCode, std::string> owner;
  // emplace keeps the first owner of a key. On a clash it->second is therefore the earlier name
  // and e.name the later one, and the message shows both. A key listed twice under one name fails
  // as well.
  for (const auto& e : map.entries()) {
    std::vector<engine::KeyCode> keys = e.keys;
    // A key pair takes up two keys, one for each direction, and both must be unique.
    for (const auto& p : e.keyPairs) keys.insert(keys.end(), {p.negative, p.positive});
    for (engine::KeyCode k : keys) {
      auto [it, fresh] = owner.emplace(k, e.name);
      EXPECT_TRUE(fresh) << engine::EnumName(k) << " serves " << it->second << " and " << e.name;
    }
  }
}

TEST(ControllerInputNames, ThePrefixOfEachSlot) {
  EXPECT_EQ(ControllerInput::ToShortCutInput(P1), "P1_");
  EXPECT_EQ(ControllerInput::ToShortCutInput(P2), "P2_");
  EXPECT_EQ(ControllerInput::ToShortCutInput(CPU), "");
  // A value other than the three slots above also gets the empty prefix, so the text alone does
  // not tell it from the computer's.
  EXPECT_EQ(ControllerInput::ToShortCutInput(static_cast<ControllerInputType>(7)), "");
}

TEST_F(ControllerInputTest, EachSlotReadsItsOwnNames) {
  // The five axis values all differ, so a query that mixed up slot, stick or direction would
  // return a wrong number. P2's first stick is left out on purpose for the zero check below.
  Frame1({{"P2_A", 1},
          {"P1_B", 1},
          {"P1_Start", 1},
          {"P1_Horizontal1", 0.5f},
          {"P1_Vertical1", -1},
          {"P2_Horizontal2", -0.25f},
          {"P2_Vertical2", 0.75f}});
  EXPECT_TRUE(ControllerInput::GetButtonDown(P2, ButtomInputType::A));
  EXPECT_TRUE(ControllerInput::GetButton(P2, ButtomInputType::A));
  EXPECT_FALSE(ControllerInput::GetButtonDown(P1, ButtomInputType::A));  // P2's press is not P1's
  EXPECT_TRUE(ControllerInput::GetButton(P1, ButtomInputType::B));
  EXPECT_FALSE(ControllerInput::GetButton(P2, ButtomInputType::B));
  // The string overloads put the same prefix in front.
  EXPECT_TRUE(ControllerInput::GetButton(P1, "Start"));
  EXPECT_TRUE(ControllerInput::GetButtonDown(P1, std::string("Start")));
  EXPECT_FALSE(ControllerInput::GetButton(P2, "Start"));
  // Start was pressed and not let go in this frame, so there is no release to report.
  EXPECT_FALSE(ControllerInput::GetButtonUp(P1, "Start"));

  EXPECT_FLOAT_EQ(ControllerInput::GetAxisHorizontal1(P1), 0.5f);
  EXPECT_FLOAT_EQ(ControllerInput::GetAxisVertical1(P1), -1.0f);
  EXPECT_EQ(ControllerInput::GetAxis1(P1), (Vec2{0.5f, -1.0f}));
  // Axes the script never set read as zero, even while the other slot's same stick is pushed.
  EXPECT_EQ(ControllerInput::GetAxis1(P2), (Vec2{0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(ControllerInput::GetAxisHorizontal2(P2), -0.25f);
  EXPECT_FLOAT_EQ(ControllerInput::GetAxisVertical2(P2), 0.75f);
  EXPECT_EQ(ControllerInput::GetAxis2(P2), (Vec2{-0.25f, 0.75f}));
}

TEST_F(ControllerInputTest, ReleasesShowThroughBothOverloads) {
  // Press and release fall in the same frame. Both edges are reported, while the held state
  // follows the last value, 0. With the two entries swapped the button would end the frame held.
  Frame1({{"P1_LT", 1}, {"P1_LT", 0}});
  EXPECT_TRUE(ControllerInput::GetButtonDown(P1, ButtomInputType::LT));
  EXPECT_TRUE(ControllerInput::GetButtonUp(P1, ButtomInputType::LT));
  EXPECT_TRUE(ControllerInput::GetButtonUp(P1, "LT"));
  EXPECT_FALSE(ControllerInput::GetButton(P1, ButtomInputType::LT));
}

TEST_F(ControllerInputTest, TheComputerReadsNothingWhateverIsPressed) {
  // Everything a computer slot could reach is held: the prefixed names and the bare ones.
  Frame1({{"A", 1},
          {"B", 1},
          {"Start", 1},
          {"Horizontal1", 1},
          {"Vertical1", 1},
          {"Horizontal2", 1},
          {"Vertical2", 1},
          {"P1_A", 1},
          {"P2_A", 1},
          {"P1_Horizontal1", 1},
          {"P2_Vertical1", 1}});
  // Guards the checks below: if the script had not taken effect, every "reads nothing" result
  // would pass for the wrong reason.
  ASSERT_TRUE(engine::Input::GetButton("A"));  // the bare name is really held
  for (ButtomInputType bt : {ButtomInputType::A, ButtomInputType::B, ButtomInputType::Start}) {
    EXPECT_FALSE(ControllerInput::GetButton(CPU, bt));
    EXPECT_FALSE(ControllerInput::GetButtonDown(CPU, bt));
    EXPECT_FALSE(ControllerInput::GetButtonUp(CPU, bt));
  }
  EXPECT_FALSE(ControllerInput::GetButton(CPU, "A"));
  EXPECT_FALSE(ControllerInput::GetButtonDown(CPU, "Start"));
  EXPECT_FALSE(ControllerInput::GetButtonUp(CPU, "B"));
  // The bare axes stand at 1, so a query that merely joined the empty prefix to "Horizontal1"
  // would return 1 here instead of 0.
  EXPECT_EQ(ControllerInput::GetAxisHorizontal1(CPU), 0.0f);
  EXPECT_EQ(ControllerInput::GetAxisVertical1(CPU), 0.0f);
  EXPECT_EQ(ControllerInput::GetAxisHorizontal2(CPU), 0.0f);
  EXPECT_EQ(ControllerInput::GetAxisVertical2(CPU), 0.0f);
  EXPECT_EQ(ControllerInput::GetAxis1(CPU), (Vec2{0.0f, 0.0f}));
  EXPECT_EQ(ControllerInput::GetAxis2(CPU), (Vec2{0.0f, 0.0f}));
}
