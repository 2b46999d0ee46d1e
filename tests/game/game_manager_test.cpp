// Team records, gathering at start, and the team, controller and selection queries.
#include <gtest/gtest.h>

#include <algorithm>

#include "ball/ball_controller.h"
#include "control/multi_selection.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "player/player_controller.h"

using namespace football;
using engine::GameObject;

namespace {

// Every test gets its own engine with the "teams" scene, one frame already run, so the tests look
// at players gathered and selections made at start. The match state is reached through static
// instances, while the engine owns the scene behind them.
class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng = test::MakeEngine();
    scene = &eng->LoadScene("teams");
    eng->Frame(1.0f / 60);
    gm = GameManager::instance.get();
    // A fatal failure in SetUp keeps the test body from running, so the tests use gm without
    // checking it again.
    ASSERT_NE(gm, nullptr);
  }
  // The name must exist in the scene, since the result of Find is used unchecked. Inactive objects
  // are found too: A3 is fetched this way before it is switched on.
  PlayerController* P(const char* name) { return scene->Find(name)->GetComponent<PlayerController>(); }
  // Order and repeats are kept, so a comparison of names also shows a player listed twice or in
  // the wrong place.
  std::vector<std::string> Names(const std::vector<PlayerController*>& v) {
    std::vector<std::string> n;
    for (auto* p : v) n.push_back(p->gameObject()->name());
    return n;
  }
  // Owns the scene; the two pointers below are borrowed and must not be used once the engine is
  // gone.
  std::unique_ptr<engine::Engine> eng;
  engine::Scene* scene = nullptr;
  GameManager* gm = nullptr;
};

}  // namespace

TEST_F(GameManagerTest, ControllerAndTeamLookups) {
  EXPECT_TRUE(GameManager::isReady());
  EXPECT_EQ(gm->GetTeam(ControllerInputType::Controller1), CampTeam::Team_A);
  // Team B is driven by the computer, so no record has this controller: the team lookup answers
  // None and the manager lookup null.
  EXPECT_EQ(gm->GetTeam(ControllerInputType::Controller2), CampTeam::None);
  EXPECT_EQ(gm->GetTeamManager(ControllerInputType::Controller2), nullptr);
  EXPECT_TRUE(gm->IsIA(CampTeam::Team_B));
  EXPECT_FALSE(gm->IsIA(CampTeam::Team_A));
  EXPECT_TRUE(gm->IsController1(CampTeam::Team_A));
  // Every mix of drivers: two people, one of them, or the computer alone.
  using C = ControllerInputType;
  // Two players means a person on both records, whichever controller each one holds; a single
  // computer record is enough to make it false, and two make onlyAI true.
  struct Mix {
    C one, two;
    bool twoPlayers, onlyAI;
  } mixes[] = {
      {C::Controller1, C::ControllerCPU, false, false},  {C::ControllerCPU, C::Controller2, false, false},
      {C::Controller1, C::Controller2, true, false},     {C::Controller2, C::Controller1, true, false},
      {C::ControllerCPU, C::ControllerCPU, false, true},
  };
  // The last mix leaves both records on the computer. Without putting these back, the later check
  // that A1 belongs to Controller1 would fail.
  const C keep1 = gm->teamRecord1().inputType, keep2 = gm->teamRecord2().inputType;
  for (const Mix& m : mixes) {
    gm->teamRecord1().inputType = m.one;
    gm->teamRecord2().inputType = m.two;
    EXPECT_EQ(gm->HasTwoPlayers(), m.twoPlayers) << static_cast<int>(m.one) << " " << static_cast<int>(m.two);
    EXPECT_EQ(gm->HasOnlyAI(), m.onlyAI) << static_cast<int>(m.one) << " " << static_cast<int>(m.two);
  }
  gm->teamRecord1().inputType = keep1;
  gm->teamRecord2().inputType = keep2;
  // Any team that is not record 1's is answered from record 2.
  EXPECT_EQ(gm->GetControllerType(CampTeam::None), ControllerInputType::ControllerCPU);
  EXPECT_EQ(gm->GetTeamPlaceSide(CampTeam::None), CampPlaceSide::right);
  EXPECT_EQ(gm->GetEnemyTeamManager(CampTeam::Team_A), &gm->teamRecord2());
  // The enemy lookup gives record 2 only for record 1's team, so None gets record 1.
  EXPECT_EQ(gm->GetEnemyTeamManager(CampTeam::None), &gm->teamRecord1());
  EXPECT_TRUE(GameManagerExtensions::IsIA(P("B1")));
  EXPECT_TRUE(GameManagerExtensions::IsController1(P("A1")));
  EXPECT_EQ(GameManagerExtensions::GetInputType(P("B2")), ControllerInputType::ControllerCPU);
  EXPECT_EQ(GameManagerExtensions::GetInputs(P("A1"))->Input_Pass(), ButtomInputType::A);
}

TEST_F(GameManagerTest, GatheringFollowsSceneOrderAndTheAutoFoundFlag) {
  // Record 1 starts empty (its pre-filled B1 is dropped); the inactive A3 never joins.
  EXPECT_EQ(Names(gm->GetPlayers(CampTeam::Team_A)), (std::vector<std::string>{"A1", "A2"}));
  // Record 2 keeps its pre-filled entry and lists B1 a second time.
  EXPECT_EQ(Names(gm->GetPlayers(CampTeam::Team_B)), (std::vector<std::string>{"B1", "B1", "B2"}));
  // Record 1's players come first, then record 2's, with no removal of repeats: 2 + 3 gives five
  // entries for four players.
  EXPECT_EQ(Names(gm->GetPlayers()), (std::vector<std::string>{"A1", "A2", "B1", "B1", "B2"}));
  // Gathering is done once: a player switched on after the start is not added by a later frame.
  P("A3")->gameObject()->SetActive(true);
  eng->Frame(1.0f / 60);
  EXPECT_EQ(gm->GetPlayers(CampTeam::Team_A).size(), 2u);
}

TEST_F(GameManagerTest, HandedOutListsAreCopies) {
  auto list = gm->GetPlayers(CampTeam::Team_A);
  list.erase(list.begin());
  list.clear();
  EXPECT_EQ(gm->GetPlayers(CampTeam::Team_A).size(), 2u);
  // The lookup goes by the player's marking place and gives null when nobody in the record holds
  // it.
  EXPECT_EQ(gm->teamRecord1().GetPlayerInMarcation(CampPlaceMarcation::marcation_2), P("A2"));
  EXPECT_EQ(gm->teamRecord1().GetPlayerInMarcation(CampPlaceMarcation::marcation_7), nullptr);
}

TEST_F(GameManagerTest, SelectionHandsHumanControlOver) {
  PlayerController* a1 = P("A1");
  PlayerController* a2 = P("A2");
  // At start: team A follows the owner the scene gave the ball, team B takes
  // its player nearest the ball (all stand on it: the one listed first).
  EXPECT_EQ(gm->GetSelectedPlayer(CampTeam::Team_A), a2);
  EXPECT_EQ(gm->GetSelectedPlayer(CampTeam::Team_B), P("B1"));
  EXPECT_FALSE(a2->IsIA);
  gm->SelectPlayer(a1);
  EXPECT_TRUE(gm->IsSelectedPlayer(a1));
  EXPECT_FALSE(a1->IsIA);
  EXPECT_TRUE(a2->IsIA);
  // Selecting the selected player again hands nothing over.
  a2->IsIA = false;
  // The flag set by hand just above is a probe: a second handover would turn it back to true, as
  // the first selection of A1 did.
  GameManagerExtensions::SelectME(a1);
  EXPECT_FALSE(a2->IsIA);
  gm->SelectPlayer(a2);
  EXPECT_TRUE(a1->IsIA);
  EXPECT_FALSE(a2->IsIA);
  EXPECT_EQ(GameManagerExtensions::GetSelectedPlayer(CampTeam::Team_A), a2);
  EXPECT_FALSE(GameManagerExtensions::IsSelected(a1));
}

TEST_F(GameManagerTest, IndicatorIsHiddenAtStartAndShownOnRequest) {
  // Taken while hidden and kept, as the same object is switched on and off.
  GameObject* ind = scene->Find("Indicator");
  EXPECT_FALSE(ind->activeSelf());
  gm->IndicatePlayer(P("A2"));
  EXPECT_TRUE(ind->activeSelf());
  gm->ResetIndicator();
  EXPECT_FALSE(ind->activeSelf());
}

TEST_F(GameManagerTest, BallOwnershipQueries) {
  // The scene hands A2 the ball.
  PlayerController* a1 = P("A1");
  PlayerController* a2 = P("A2");
  EXPECT_TRUE(BallController::HasOwner());
  EXPECT_EQ(BallController::GetOwner(), a2);
  EXPECT_TRUE(BallControllerExtensions::IsMyBall(a2));
  EXPECT_FALSE(BallControllerExtensions::IsMyBall(a1));
  EXPECT_TRUE(BallControllerExtensions::IsMyBall(CampTeam::Team_A));
  EXPECT_FALSE(BallControllerExtensions::IsMyBall(CampTeam::Team_B));
  // A1 does not have the ball, but his teammate does, and that is enough here.
  EXPECT_TRUE(BallController::IsFromTeam(a1));
  EXPECT_TRUE(BallController::IsFromTeam(a2));
  EXPECT_FALSE(BallController::IsFromTeam(P("B1")));
  // The argument is compared with the current owner, so null is false while A2 has the ball and
  // becomes true once there is no owner.
  EXPECT_FALSE(BallController::IsOwner(nullptr));
  // An owner whose object was destroyed counts as none.
  scene->Destroy(a2->gameObject());
  // The frame lets the destruction be carried out before the owner is asked for again.
  eng->Frame(1.0f / 60);
  EXPECT_FALSE(BallController::HasOwner());
  EXPECT_TRUE(BallController::IsOwner(nullptr));
  EXPECT_EQ(BallController::GetOwner(), nullptr);
  // None is included because a ball without an owner must not count as belonging to the team None.
  for (auto t : {CampTeam::None, CampTeam::Team_A, CampTeam::Team_B})
    EXPECT_FALSE(BallControllerExtensions::IsMyBall(t));
}

// Uses no fixture, because here loading the scene is itself expected to fail.
TEST(GameManagerLoad, TheMatchCannotStartWithoutIndicatorOrSelectors) {
  auto eng = test::MakeEngine();
  std::string err;
  try {
    eng->LoadScene("no_indicator");
  } catch (const engine::LoadError& e) {
    // If nothing is thrown the text stays empty, and the searches below fail the test.
    err = e.what();
  }
  // The message must lead to the exact component in the scene file and name both missing
  // references, so one load reports them together.
  EXPECT_NE(err.find("scenes/no_indicator.json: at /objects/0/components/0"), std::string::npos) << err;
  EXPECT_NE(err.find("\"indicator\""), std::string::npos) << err;
  EXPECT_NE(err.find("teamMananger2"), std::string::npos) << err;
  EXPECT_FALSE(GameManager::isReady());
}
