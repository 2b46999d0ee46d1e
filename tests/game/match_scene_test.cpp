// The match scene as shipped: teams, field positions and the volumes the game looks for.
#include <gtest/gtest.h>

#include "ball/ball_controller.h"
#include "game_test_support.h"
#include "match/camp_position.h"
#include "match/game_manager.h"
#include "match/player_team.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"

using namespace football;

// Both tests load the MathController scene into an engine of their own and run one frame before
// they reach for GameManager::instance, so that the scene's singletons have had a frame to start
// up. The first test then only reads: players by team, the register of field positions, tags and
// starting states. The second changes the scene, moving a player and running a frame each time to
// see the indicator keep up with him.
TEST(MatchScene, LoadsWithElevenPlayersATeamAndEveryFieldPosition) {
  auto eng = test::MakeGameEngine();
  engine::Scene& s = eng->LoadScene("MathController");
  eng->Frame(1.0f / 60);
  ASSERT_TRUE(GameManager::isReady());
  GameManager* gm = GameManager::instance.get();
  for (auto team : {CampTeam::Team_A, CampTeam::Team_B}) {
    auto players = gm->GetPlayers(team);
    ASSERT_EQ(players.size(), 11u);
    // With exactly eleven players, all eleven flags can be set only if no two players share a
    // slot. The slot number is used as an index, so it has to lie between 0 and 10.
    bool slots[11] = {};
    for (auto* p : players) {
      EXPECT_EQ(PlayerControllerExtensions::GetCampTeam(p), team);
      slots[static_cast<int>(PlayerControllerExtensions::GetPlaceMarcation(p))] = true;
      // Each team starts in its own half.
      float x = p->transform().position().x;
      EXPECT_TRUE(team == CampTeam::Team_A ? x < 0 : x > 0) << p->gameObject()->name();
    }
    for (bool b : slots) EXPECT_TRUE(b);
  }
  EXPECT_EQ(gm->GetTeamPlaceSide(CampTeam::Team_A), CampPlaceSide::left);

  CampPositionsManager* reg = gm->PlacesManager();
  ASSERT_NE(reg, nullptr);
  // 2 sides x 11 slots x 2 types (defense and attack) make 44; the loops below look each of them
  // up.
  EXPECT_EQ(reg->positions().size(), 44u);
  for (auto side : {CampPlaceSide::left, CampPlaceSide::right})
    for (int slot = 0; slot <= 10; ++slot) {
      auto m = static_cast<CampPlaceMarcation>(slot);
      auto* d = reg->GetPosition(side, m, CampPlaceType::defense);
      auto* a = reg->GetPosition(side, m, CampPlaceType::attack);
      ASSERT_TRUE(d && a);
      // Attack spots lie toward the opponents' goal.
      float ahead = side == CampPlaceSide::left ? 1.0f : -1.0f;
      // Multiplying by ahead lets one comparison serve both sides: on the right, an attack spot at
      // x = 10 with its defense spot at 30 gives (10 - 30) * -1 = 20, which passes.
      EXPECT_GT((a->transform().position().x - d->transform().position().x) * ahead, 0.0f);
    }

  // The volumes and markers the game looks for.
  int dd = 0;
  s.ForEachObject([&](engine::GameObject& g) { dd += g.CompareTag("DD"); });
  EXPECT_EQ(dd, 2);
  EXPECT_NE(s.FindWithTag("GoalA"), nullptr);
  EXPECT_NE(s.FindWithTag("GoalB"), nullptr);
  EXPECT_NE(s.FindWithTag("MainCamera"), nullptr);
  EXPECT_TRUE(gm->midCampTransform);
  ASSERT_TRUE(BallController::isReady());
  EXPECT_FALSE(BallController::HasOwner());
  // The goal picture waits hidden.
  EXPECT_FALSE(BallController::instance->Pasueimage2->activeSelf());
}

TEST(MatchScene, ThePassIndicatorFloatsOverItsPlayerUntilHidden) {
  auto eng = test::MakeGameEngine();
  engine::Scene& s = eng->LoadScene("MathController");
  eng->Frame(1.0f / 60);
  GameManager* gm = GameManager::instance.get();
  engine::GameObject* indicator = s.Find("Indicator");
  EXPECT_FALSE(indicator->activeSelf());
  auto* a5 = s.Find("A_5")->GetComponent<PlayerController>();
  gm->IndicatePlayer(a5);
  // The zero step checks the indicator over a player who has not moved, the second that it follows
  // him after a move.
  for (engine::Vec3 step : {engine::Vec3(0.0f), engine::Vec3(1.5f, 0.0f, -2.0f)}) {
    a5->transform().setPosition(a5->transform().position() + step);
    eng->Frame(1.0f / 60);
    engine::Vec3 at = a5->transform().position();
    EXPECT_TRUE(indicator->activeSelf());
    EXPECT_NEAR(engine::math::Distance(indicator->transform().position(), at + engine::Vec3(0, 2.6f, 0)), 0.0f, 1e-4f);
    // The aimed mate's ring lies at his feet.
    EXPECT_NEAR(
        engine::math::Distance(s.Find("Indicator/Ring")->transform().position(), engine::Vec3(at.x, 0.04f, at.z)), 0.0f,
        1e-4f);
  }
  gm->ResetIndicator();
  EXPECT_FALSE(indicator->activeSelf());
}
