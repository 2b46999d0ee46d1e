// Enumerations, the field-position keys and the registry of field markers.
#include <gtest/gtest.h>

#include "game_test_support.h"
#include "match/camp_position.h"

using namespace football;
using E = CampPositionExtensions;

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

TEST(MatchVocabulary, KeysJoinTheExactValueNames) {
  EXPECT_EQ(CampPosition::GetKey(CampPlaceSide::left, CampPlaceMarcation::marcation_0, CampPlaceType::defense),
            "leftmarcation_0defense");
  EXPECT_EQ(CampPosition::GetKey(CampPlaceSide::right, CampPlaceMarcation::marcation_10, CampPlaceType::attack),
            "rightmarcation_10attack");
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
  EXPECT_EQ(engine::EnumName(ButtomInputType::Stick2), "Stick2");
  EXPECT_EQ(engine::EnumName(GameOptionMode::automatric), "automatric");
}

TEST(FieldPositions, RegistryFindsMarkersOnceTheirSideIsActivated) {
  auto eng = test::MakeEngine();
  test::LogCapture captured;
  engine::Scene& s = eng->LoadScene("positions");
  eng->Frame(1.0f / 60);
  auto* reg = s.Find("Registry")->GetComponent<CampPositionsManager>();
  // Markers under the inactive left parent woke when the registry activated it.
  auto* d3 = reg->GetPosition(CampPlaceSide::left, CampPlaceMarcation::marcation_3, CampPlaceType::defense);
  ASSERT_NE(d3, nullptr);
  EXPECT_EQ(d3->gameObject()->name(), "first");
  // Only the left side exists: every right-side key answers none.
  for (int slot = 0; slot <= 21; ++slot)
    for (auto t : {CampPlaceType::defense, CampPlaceType::attack})
      EXPECT_EQ(reg->GetPosition(CampPlaceSide::right, static_cast<CampPlaceMarcation>(slot), t), nullptr);
  // The duplicate was refused with an error naming both; the first kept its key.
  EXPECT_NE(captured.errors.find("leftmarcation_3defense"), std::string::npos) << captured.errors;
  EXPECT_NE(captured.errors.find("second"), std::string::npos);
  // A slot past the eleventh is found like the others.
  auto* far = reg->GetPosition(CampPlaceSide::left, CampPlaceMarcation::marcation_21, CampPlaceType::attack);
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(far->gameObject()->name(), "far");
  // A marker without a registry is simply not registered.
  EXPECT_EQ(reg->GetPosition(CampPlaceSide::left, CampPlaceMarcation::marcation_4, CampPlaceType::attack), nullptr);
  // The match goes on.
  eng->Frame(1.0f / 60);
  reg->AddPosition(nullptr);
  EXPECT_EQ(reg->positions().size(), 3u);
}
