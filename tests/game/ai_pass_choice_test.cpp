// Whom a computer carrier passes to, on the full match scene with every
// player held still: the role order, the distances, and the mates who cannot
// take a pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_controller.h"
#include "ai/soccer_ai_generic_extensions.h"
#include "ai/soccer_ai_with_ball.h"
#include "ball/ball_controller.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "match/player_team.h"
#include "player/player_controller.h"

using namespace football;
using engine::Vec3;

namespace {

// The carrier stands here facing the opponents' goal (+x); the rest of both
// teams stand in a row far off, facing away, out of every lane.
const Vec3 kCarrierAt(-10, 0, -20);

class PassChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The wide players as midfielders: four of them, as the cases below need.
    for (const char* name : {"A_5", "A_8"})
      ASSERT_TRUE(test::SetField(*match.eng, *match.P(name)->GetComponent<PlayerTeam>(), "placeAction", "middle"));
    match.KeepPlayersStill();
    match.Step(40);
    float x = -40.0f;
    for (PlayerController* p : GameManager::instance->GetPlayers()) {
      test::MatchScene::Place(p, {x, 0, 30}, {x, 0, 60});
      x += 3.0f;
    }
    carrier = match.P("A_6");
    test::MatchScene::Place(carrier, kCarrierAt, kCarrierAt + Vec3(1, 0, 0));
    test::MatchScene::Give(carrier);
    match.Step(2);  // the ball goes to his feet
    behaviour = SoccerAIGenericExtensions::ToWithBall(carrier->GetComponent<AIController>()->AIWithBall.get());
    behaviour->checkDistanceToPass = 10.0f;
  }
  // A mate `offset` from the carrier, facing away from him (nobody in his lane).
  PlayerController* Mate(const char* name, Vec3 offset) {
    PlayerController* p = match.P(name);
    test::MatchScene::Place(p, kCarrierAt + offset, kCarrierAt + offset * 2.0f);
    return p;
  }
  std::string Choice() {
    PlayerController* chosen = reinterpret_cast<PlayerController*>(1);
    bool found = behaviour->GetToPass(chosen);
    EXPECT_EQ(found, chosen != nullptr);
    return chosen ? chosen->gameObject()->name() : "nobody";
  }
  test::FirstRulesMatchScene match;
  PlayerController* carrier = nullptr;
  SoccerAIwithBall* behaviour = nullptr;
};

}  // namespace

TEST_F(PassChoiceTest, ForwardsFirstTheFarthestThenTheNearestMidfielderThenWhoeverIsNearestTheGoal) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, Vec3>> mates;
    const char* expected;
  } cases[] = {
      {"the forward at 9, before the one at 6 and a midfielder at 5",
       {{"A_9", {0, 0, 6}}, {"A_10", {0, 0, -9}}, {"A_7", {-5, 0, 0}}},
       "A_10"},
      {"no forward: the midfielder at 5, not the one at 8", {{"A_7", {0, 0, 5}}, {"A_8", {0, 0, -8}}}, "A_7"},
      {"defenders only: the one nearer the goal, farther from the carrier",
       {{"A_2", {-4, 0, 2}}, {"A_3", {6, 0, 7}}},
       "A_3"},
      {"a forward 3.4 away is too close, whatever his role", {{"A_9", {0, 0, 3.4f}}, {"A_2", {0, 0, -6}}}, "A_2"},
      {"nobody within 10 of the ball", {{"A_9", {0, 0, 11}}, {"A_7", {-10.5f, 0, 0}}}, "nobody"},
  };
  for (const Case& c : cases) {
    SetUp();  // everybody back in the row
    for (const auto& [name, offset] : c.mates) Mate(name, offset);
    EXPECT_EQ(Choice(), c.expected) << c.what;
  }
}

TEST_F(PassChoiceTest, MatesWhoCannotTakeAPassAreLeftOut) {
  // The forward slides, the other forward is down, the midfielder who just
  // lost the ball to the carrier is his last owner, another one faces the
  // carrier with an opponent in between: only the last midfielder is left.
  PlayerController* sliding = Mate("A_9", {0, 0, 6});
  PlayerController* down = Mate("A_10", {0, 0, -6});
  sliding->Locomotion()->motionType = LocomotionType::normal;
  ASSERT_TRUE(sliding->Locomotion()->TriggerActionTwo());
  down->Locomotion()->SetTrip();
  PlayerController* last = match.P("A_7");
  test::MatchScene::Give(last);
  test::MatchScene::Give(carrier);
  ASSERT_EQ(BallController::GetLastOwner(), last);
  for (int i = 0; i < 30 && !sliding->Locomotion()->inTrack(); ++i) match.Step();
  ASSERT_TRUE(sliding->Locomotion()->inTrack());
  ASSERT_FALSE(down->isOk());
  test::MatchScene::Place(carrier, kCarrierAt, kCarrierAt + Vec3(1, 0, 0));
  // Taken from a mate who stood in the row far off, the ball is on its way
  // back: put it at the carrier's feet.
  BallController::instance->transform().setPosition(kCarrierAt + Vec3(0.65f, 0.25f, 0));
  Mate("A_9", {0, 0, 6});
  Mate("A_10", {0, 0, -6});
  Mate("A_7", {-6, 0, 0});
  PlayerController* blocked = match.P("A_5");
  test::MatchScene::Place(blocked, kCarrierAt + Vec3(-4, 0, 5), kCarrierAt);
  test::MatchScene::Place(match.P("B_6"), kCarrierAt + Vec3(-2, 0, 2.5f), kCarrierAt);
  Mate("A_8", {-3, 0, -7});
  EXPECT_EQ(Choice(), "A_8");

  // With the lane free again the midfielder facing the carrier is nearer.
  test::MatchScene::Place(match.P("B_6"), {0, 0, 30}, {0, 0, 60});
  EXPECT_EQ(Choice(), "A_5");
}
