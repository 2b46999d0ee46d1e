// Player selection on the match scene: the first selection, the hand-over to a
// mate who takes the ball, the selection button of a manual team, the marker.
#include <gtest/gtest.h>

#include "ball/ball_controller.h"
#include "control/multi_selection.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"

using namespace football;
using engine::Vec3;

namespace {

class Selection : public ::testing::Test, public test::MatchPitch {
 protected:
  void SetUp() override {
    test::KeepKickOffMarks(*scene);  // the ties below are those of the authored marks
    test::UseFirstRules(*scene);     // players held still stay still
    Step(1);
    gm = GameManager::instance.get();
  }
  PlayerController* P(const char* name) { return Get<PlayerController>(name); }
  MultiSelection* Selector(CampTeam t) { return gm->GetTeamManager(t)->MultSelection(); }
  PlayerController* Selected(CampTeam t) { return gm->GetSelectedPlayer(t); }
  // Player 1's selection button (LB: Q on the keyboard), pressed for one frame.
  void PressSelection() {
    input->state().KeyChanged(engine::KeyCode::Q, true);
    Step(1);
    input->state().KeyChanged(engine::KeyCode::Q, false);
    Step(1);
  }
  void GiveBall(PlayerController* p) {
    BallController::instance->timeToSetOwner = 1.0f;
    BallController::SetOwner(p);
    ASSERT_TRUE(BallController::IsOwner(p));
  }
  // Holds a player still where the test puts it.
  void Hold(PlayerController* p, Vec3 at, Vec3 lookAt) {
    p->Body()->setKinematic(true);
    p->Agent()->setEnabled(false);
    p->transform().setPosition(at);
    p->transform().LookAt(Vec3(lookAt.x, at.y, lookAt.z));
  }

  GameManager* gm = nullptr;
};

}  // namespace

TEST_F(Selection, EachTeamStartsWithItsPlayerNearestTheBallUnderItsMarker) {
  // A_9 and A_10 (B_9 and B_10) stand equally near the centre spot: the one
  // listed first wins.
  struct Case {
    CampTeam team;
    const char* expected;
  } cases[] = {{CampTeam::Team_A, "A_9"}, {CampTeam::Team_B, "B_9"}};
  for (const Case& c : cases) {
    PlayerController* s = Selected(c.team);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, P(c.expected));
    EXPECT_EQ(s, gm->GetPlayerNearBall(c.team));
    engine::GameObject* marker = Selector(c.team)->Selector();
    ASSERT_NE(marker, nullptr);
    Vec3 at = s->transform().position();
    EXPECT_EQ(marker->transform().position(), Vec3(at.x, 0.0f, at.z));
  }
  // The person's team: exactly the selected player has left the computer.
  int manual = 0;
  for (PlayerController* p : gm->GetPlayers(CampTeam::Team_A)) manual += !p->IsIA;
  EXPECT_EQ(manual, 1);
  EXPECT_FALSE(P("A_9")->IsIA);
  // The computer's team keeps every player on the computer, selected or not.
  for (PlayerController* p : gm->GetPlayers(CampTeam::Team_B)) EXPECT_TRUE(p->IsIA);

  // Nobody selected: the marker is parked out of view; a player lifted off
  // the ground still gets it on the ground.
  Selector(CampTeam::Team_A)->SelectPlayer(nullptr);
  Step(1);
  EXPECT_EQ(Selector(CampTeam::Team_A)->Selector()->transform().position(), Vec3(100.0f));
  PlayerController* a5 = P("A_5");
  Hold(a5, {-20.0f, 0.9f, 3.0f}, {0, 0, 0});
  gm->SelectPlayer(a5);
  Step(1);
  EXPECT_EQ(Selector(CampTeam::Team_A)->Selector()->transform().position(), Vec3(-20.0f, 0.0f, 3.0f));
}

TEST_F(Selection, AMateWhoReceivesAPassBecomesSelectedAndAnOpponentsBallChangesNothing) {
  PlayerController* passer = P("A_6");
  PlayerController* mate = P("A_7");
  Step(40);
  Hold(passer, {0, 0, -20}, {1, 0, -20});
  GiveBall(passer);
  EXPECT_EQ(Selected(CampTeam::Team_A), passer);
  Step(120);  // carried into place in front of the passer
  // The computer runs the mate to his attack spot meanwhile: he comes back for the pass.
  Hold(mate, {8, 0, -20}, {0, 0, -20});
  passer->SetKinematic();
  BallController::SetPass(16.0f);
  for (int i = 0; i < 240 && !BallController::IsOwner(mate); ++i) Step(1);
  ASSERT_TRUE(BallController::IsOwner(mate));
  EXPECT_EQ(Selected(CampTeam::Team_A), mate);
  EXPECT_FALSE(mate->IsIA);
  EXPECT_TRUE(passer->IsIA) << "the passer goes back to the computer";
  passer->UnsetKinematic();

  // An opponent taking the ball leaves team A's selection alone.
  PlayerController* selectedB = Selected(CampTeam::Team_B);
  GiveBall(P("B_3"));
  EXPECT_EQ(Selected(CampTeam::Team_A), mate);
  EXPECT_EQ(Selected(CampTeam::Team_B), P("B_3"));
  EXPECT_NE(selectedB, P("B_3"));

  // The keeper keeps goal for the computer: taking the ball he is not selected.
  P("A_0")->GetComponent<AIController>()->goalkeeper = true;
  Step(40);
  GiveBall(P("A_0"));
  EXPECT_EQ(Selected(CampTeam::Team_A), mate);
  EXPECT_TRUE(P("A_0")->IsIA);
}

TEST_F(Selection, TheButtonOfAManualTeamMovesTheSelectionToTheNearestAbleMate) {
  gm->teamRecord1().selectionMode = GameOptionMode::manual;
  Step(1);
  // Only A_9 and A_10 can act: presses alternate between them.
  for (PlayerController* p : gm->GetPlayers(CampTeam::Team_A))
    if (p != P("A_9") && p != P("A_10")) p->Locomotion()->SetTrip();
  ASSERT_EQ(Selected(CampTeam::Team_A), P("A_9"));
  for (const char* next : {"A_10", "A_9", "A_10"}) {
    PressSelection();
    EXPECT_EQ(Selected(CampTeam::Team_A), P(next));
  }
  // No able mate left: the selection stays.
  P("A_9")->Locomotion()->SetTrip();
  PressSelection();
  EXPECT_EQ(Selected(CampTeam::Team_A), P("A_10"));
  P("A_9")->Locomotion()->ResetTrip();

  // The selected player owns the ball: the button does nothing.
  GiveBall(P("A_10"));
  PressSelection();
  EXPECT_EQ(Selected(CampTeam::Team_A), P("A_10"));
  BallController::UnsetOwner();

  // In automatic mode the button does nothing either.
  gm->teamRecord1().selectionMode = GameOptionMode::automatric;
  PressSelection();
  EXPECT_EQ(Selected(CampTeam::Team_A), P("A_10"));
  gm->teamRecord1().selectionMode = GameOptionMode::manual;

  // Nobody selected: nothing while the ball is free, the able player nearest
  // the ball once somebody owns it.
  Selector(CampTeam::Team_A)->SelectPlayer(nullptr);
  PressSelection();
  EXPECT_EQ(Selected(CampTeam::Team_A), nullptr);
  Hold(P("B_10"), {-10.0f, 0.0f, 10.0f}, {0, 0, 0});  // next to A_10
  GiveBall(P("B_10"));
  PressSelection();
  EXPECT_EQ(Selected(CampTeam::Team_A), P("A_10"));
}

TEST_F(Selection, ADestroyedSelectorNoLongerHearsTheBall) {
  BallController* ball = BallController::instance.get();
  std::size_t before = ball->onSetMyOwner.size();
  scene->Destroy(Selector(CampTeam::Team_A)->gameObject());
  Step(1);
  EXPECT_EQ(ball->onSetMyOwner.size(), before - 1);
  GiveBall(P("A_4"));  // nobody left to tell on team A; must not touch the freed selector
  Step(1);
  EXPECT_EQ(Selected(CampTeam::Team_A), nullptr);
}

TEST(SelectionHandOver, ThePersonsAndTheComputersHandOverShareOneRule) {
  struct {
    float waited, ballDistance;
    bool able, due;
  } cases[] = {
      {1.5f, 20.0f, true, false},  // not past the wait
      {1.51f, 3.5f, true, false},  // near enough the ball
      {1.51f, 3.51f, true, true},  // past both
      {1.51f, 0.0f, false, true},  // on the ground, however near
  };
  for (const auto& c : cases)
    EXPECT_EQ(GameManagerExtensions::HandOverDue(c.waited, c.ballDistance, c.able), c.due)
        << c.waited << " s, " << c.ballDistance << " m, able " << c.able;
}
