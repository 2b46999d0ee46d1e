// Enumerations, the field-position keys and the registry of field markers.
#include <gtest/gtest.h>

#include "game_test_support.h"
#include "match/camp_position.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace football;
using E = CampPositionExtensions;

// Stepping through the roles stops at both ends instead of wrapping: Next of attack is attack and
// Prev of deffender is deffender, so a caller can step on without a range check. Enemy swaps the
// two teams and turns None into Team_A, so it answers a real team for each input tried here.
TEST(MatchVocabulary, EnemyNextAndPrevSaturate) {
  EXPECT_EQ(E::Enemy(CampTeam::None), CampTeam::Team_A);
  EXPECT_EQ(E::Enemy(CampTeam::Team_A), CampTeam::Team_B);
  EXPECT_EQ(E::Enemy(CampTeam::Team_B), CampTeam::Team_A);
  struct {
    CampActionAttribute in, next, prev;
  } lines[] = {
      {CampActionAttribute::deffender, CampActionAttribute::middle, CampActionAttribute::deffender},
      {CampActionAttribute::middle, CampActionAttribute::attack, CampActionAttribute::deffender},
      {CampActionAttribute::attack, CampActionAttribute::attack, CampActionAttribute::middle},
  };
  for (auto& l : lines) {
    EXPECT_EQ(E::Next(l.in), l.next);
    EXPECT_EQ(E::Prev(l.in), l.prev);
  }
}

// GetKey joins the enumerator names of side, marcation and type in that order with nothing between
// them. Renaming an enumerator therefore changes the keys, and the literals here would catch it.
TEST(MatchVocabulary, KeysJoinTheExactValueNames) {
  EXPECT_EQ(CampPosition::GetKey(CampPlaceSide::left, CampPlaceMarcation::marcation_0, CampPlaceType::defense),
            "leftmarcation_0defense");
  EXPECT_EQ(CampPosition::GetKey(CampPlaceSide::right, CampPlaceMarcation::marcation_10, CampPlaceType::attack),
            "rightmarcation_10attack");
  // marcation_1 is a prefix of marcation_10, so these two are the likeliest to collide in a key
  // without separators. The type name that follows keeps them apart: "leftmarcation_1attack"
  // against "leftmarcation_10attack".
  EXPECT_NE(CampPosition::GetKey(CampPlaceSide::left, CampPlaceMarcation::marcation_1, CampPlaceType::attack),
            CampPosition::GetKey(CampPlaceSide::left, CampPlaceMarcation::marcation_10, CampPlaceType::attack));
  // The slots of a larger squad follow the same rule.
  EXPECT_EQ(CampPosition::GetKey(CampPlaceSide::left, CampPlaceMarcation::marcation_21, CampPlaceType::defense),
            "leftmarcation_21defense");
  EXPECT_EQ(engine::EnumFromName<CampPlaceMarcation>("marcation_11"), CampPlaceMarcation::marcation_11);
  // The stored values the rest of the game relies on.
  EXPECT_EQ(static_cast<int>(CampPlaceType::attack), 1);
  EXPECT_EQ(static_cast<int>(ControllerInputType::ControllerCPU), 2);
  EXPECT_EQ(static_cast<int>(ButtomInputType::Start), 15);
  // EnumName gives the enumerator's spelling letter for letter, so respelling one in the
  // enumeration changes this text too.
  EXPECT_EQ(engine::EnumName(ButtomInputType::Stick2), "Stick2");
  EXPECT_EQ(engine::EnumName(GameOptionMode::automatric), "automatric");
}

TEST(FieldPositions, RegistryFindsMarkersOnceTheirSideIsActivated) {
  auto eng = test::MakeEngine();
  engine::Scene& s = eng->LoadScene("positions");
  eng->Frame(1.0f / 60);
  auto* reg = s.Find("Registry")->GetComponent<CampPositionsManager>();
  // Markers under the inactive left parent woke when the registry activated it.
  auto* d3 = reg->GetPosition(CampPlaceSide::left, CampPlaceMarcation::marcation_3, CampPlaceType::defense);
  // An ASSERT, since the next line reads through d3 and a null would crash the run instead of
  // failing one test.
  ASSERT_NE(d3, nullptr);
  EXPECT_EQ(d3->gameObject()->name(), "first");
  // Only the left side exists: every right-side key answers none.
  for (int slot = 0; slot <= 21; ++slot)
    for (auto t : {CampPlaceType::defense, CampPlaceType::attack})
      EXPECT_EQ(reg->GetPosition(CampPlaceSide::right, static_cast<CampPlaceMarcation>(slot), t), nullptr);
  // A slot past the eleventh is found like the others.
  auto* far = reg->GetPosition(CampPlaceSide::left, CampPlaceMarcation::marcation_21, CampPlaceType::attack);
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(far->gameObject()->name(), "far");
  // A marker without a registry is simply not registered.
  EXPECT_EQ(reg->GetPosition(CampPlaceSide::left, CampPlaceMarcation::marcation_4, CampPlaceType::attack), nullptr);
  // The match goes on.
  eng->Frame(1.0f / 60);
  // A null must leave the registry unchanged: the count is still the two markers found above and
  // one more from the scene.
  reg->AddPosition(nullptr);
  EXPECT_EQ(reg->positions().size(), 3u);
}

// Each case writes a scene, loads it in a fresh engine and compares the load error. Two rules are
// held: no key is given twice, and once there are markers, the slot a player plays needs both
// types on both sides.
TEST(FieldPositions, AScenesFieldPositionsAreEachGivenOnceAndEveryPlayersSlotHasItsFour) {
  // A player of slot 3 and the markers of a registry; "gives" adds markers.
  auto scene = [](const std::string& markers) {
    // The marker text lands between the brackets of the children array, so whoever passes several
    // markers must join them with commas.
    return R"({"objects": [{"name": "Registry", "components": [{"type": "CampPositionsManager"}], "children": [)" +
           markers + R"(]}, {"name": "A_3", "components": [{"type": "PlayerTeam", "team": "Team_A",
           "placeMarcation": "marcation_3"}]}]})";
  };
  auto marker = [](const char* name, const char* side, const char* type) {
    // The marcation is fixed at marcation_3, the slot A_3 plays, so varying side and type yields
    // exactly the four markers that player needs.
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "CampPosition", "side": ")" + side +
           R"(", "marcation": "marcation_3", "camptype": ")" + type + R"(", "mananger": "Registry"}]})";
  };
  // The right attack marker has to stay last: the "one missing" case cuts the text at the last
  // comma between markers and expects just that key to be reported.
  const std::string four = marker("ld", "left", "defense") + "," + marker("la", "left", "attack") + "," +
                           marker("rd", "right", "defense") + "," + marker("ra", "right", "attack");
  struct Case {
    const char* what;
    std::string markers;
    const char* expected;  // "" when it loads
  } cases[] = {
      {"all four", four, ""},
      {"none: a pitch without field positions", "", ""},
      {"one given twice", four + "," + marker("again", "right", "attack"),
       "field position \"rightmarcation_3attack\" is given twice, by Registry/ra and Registry/again"},
      {"one missing", four.substr(0, four.rfind(",{")),
       "field position \"rightmarcation_3attack\" is missing (A_3 plays marcation_3)"},
  };
  // The process id in the name keeps test processes running side by side from overwriting each
  // other's scene.
  const auto file = std::filesystem::temp_directory_path() / ("positions_" + std::to_string(::getpid()) + ".json");
  for (const Case& c : cases) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the engine reads it.
    std::ofstream(file) << scene(c.markers);
    auto eng = test::MakeEngine();
    std::string error;
    try {
      eng->LoadSceneFromPath(file.string());
    } catch (const engine::LoadError& e) {
      error = e.what();
    }
    if (*c.expected == 0) {
      EXPECT_EQ(error, "") << c.what;
    } else {
      // The path in the message points at the Registry's CampPositionsManager, the first component
      // of the first object, even where the text names a marker or a player.
      EXPECT_NE(error.find(file.string() + ": at /objects/0/components/0: " + c.expected), std::string::npos)
          << c.what << ": " << error;
    }
  }
  std::filesystem::remove(file);
}
