// The full match scene with a person driving Team_A (as --team-a p1 sets it)
// through input scripts: a run, a sprint on stamina, a pass to the mate under
// the indicator, a charged kick that scores, a slide that trips, a dribble
// round a standing opponent, the selection button, and two people at once.
// Where a scenario needs a situation (the ball at a player's feet, a mate in
// reach) the test sets it up; from then on only the script plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "ball/ball_controller.h"
#include "control/manual_controller.h"
#include "control/multi_selection.h"
#include "control/player_indicator.h"
#include "game_input.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"
#include "ui/player_ui.h"

using namespace football;
using engine::Vec3;
using Line = test::GameInput::Line;

namespace {

class ManualMatch : public ::testing::Test {
 protected:
  // As the program starts a match: the scene, then who drives each team, then the frames.
  void SetUp() override {
    scene = &eng->LoadScene("MathController");
    gm = GameManager::instance.get();
    gm->teamRecord1().inputType = ControllerInputType::Controller1;
    // "Up" on the stick is up the screen of a camera looking along +z.
    test::HoldCameraLookingNorth();
  }
  void Begin() { Step(40); }  // past the ball's first half second
  void TearDown() override { engine::Time::setTimeScale(1.0f); }
  PlayerController* P(const char* name) { return scene->Find(name)->GetComponent<PlayerController>(); }
  PlayerController* Selected(CampTeam team = CampTeam::Team_A) { return gm->GetSelectedPlayer(team); }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) eng->Frame(1.0f / 60.0f);
  }
  // Places a player standing at `at`, facing `yaw` degrees from +z toward +x.
  static void Place(PlayerController* p, Vec3 at, float yaw) {
    p->transform().setPosition(at);
    p->transform().setRotation(engine::math::Euler(0, yaw, 0));
    p->Body()->setVelocity(Vec3(0.0f));
  }
  // The ball at the feet of Team_A's selected player, who stands at `at` facing `yaw`.
  PlayerController* WithBall(Vec3 at, float yaw) {
    PlayerController* p = Selected();
    Place(p, at, yaw);
    BallController::instance->timeToSetOwner = 1.0f;
    BallController::SetOwner(p);
    Step(30);
    EXPECT_TRUE(BallController::IsOwner(p));
    EXPECT_EQ(Selected(), p);
    return p;
  }
  static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
  // Everybody but `keep` leaves the pitch, so that the computer's players
  // cannot take part; selections then change by hand only.
  void BenchAllBut(std::initializer_list<PlayerController*> keep) {
    for (PlayerController* p : gm->GetPlayers())
      if (std::find(keep.begin(), keep.end(), p) == keep.end()) p->gameObject()->SetActive(false);
    gm->teamRecord1().selectionMode = GameOptionMode::manual;
    gm->teamRecord2().selectionMode = GameOptionMode::manual;
  }
  // An opponent who stands where he is put: Team_B's selected player, driven
  // by a second person who touches nothing.
  PlayerController* StandingOpponent(const char* name) {
    gm->teamRecord2().inputType = ControllerInputType::Controller2;
    gm->teamRecord2().selectionMode = GameOptionMode::manual;
    PlayerController* p = P(name);
    gm->teamRecord2().MultSelection()->SelectPlayer(p);
    Step(1);
    return p;
  }

  std::unique_ptr<engine::Engine> eng = test::MakeGameEngine();
  test::GameInput input{*eng};
  engine::Scene* scene = nullptr;
  GameManager* gm = nullptr;
};

}  // namespace

TEST_F(ManualMatch, HoldingUpForTwoSecondsRunsTheSelectedPlayerEightMetres) {
  Begin();
  // With the ball at his feet in an empty corner of his half, the selection
  // stays his (nobody takes a mate's ball, and no opponent is near).
  PlayerController* p = WithBall({-45, 0, 10}, 0.0f);
  EXPECT_FALSE(p->IsIA);
  Vec3 start = p->transform().position();
  input.Play({{1, "P1_Vertical1", 1}});
  Step(120);
  EXPECT_GE(Flat(p->transform().position(), start), 8.0f);
  EXPECT_GT(p->transform().position().z, start.z + 7.0f) << "up the screen";
}

TEST_F(ManualMatch, ASprintDrainsStaminaAndStopsWhenItIsEmpty) {
  Begin();
  // Seconds away from the ball: he runs alone, so that nobody else takes the
  // ball and the selection with it.
  PlayerController* p = Selected();
  BenchAllBut({p});
  Place(p, {-45, 0, -30}, 90.0f);  // along the near touchline
  SkillVar* stamina = PlayerSkillsExtensions::GetSkill_Stamina(p);
  input.Play({{1, "P1_Horizontal1", 1}, {1, "P1_RT", 1}});
  Step(90);
  ASSERT_EQ(p->Locomotion()->motionType, LocomotionType::soccer);
  const float sprintSpeed = engine::math::Length(p->Body()->velocity());
  EXPECT_GT(sprintSpeed, 8.0f);
  EXPECT_LT(stamina->CurrentValue(), stamina->MaxValue() * 0.9f) << "draining";
  int frames = 0;
  while (p->Locomotion()->motionType == LocomotionType::soccer && frames++ < 600) Step(1);
  EXPECT_LT(stamina->CurrentValue(), 1.0f) << "stopped when empty, the button still held";
  Step(60);
  EXPECT_EQ(p->Locomotion()->motionType, LocomotionType::normal);
  EXPECT_LT(engine::math::Length(p->Body()->velocity()), 6.5f) << "back to a run";
  EXPECT_EQ(stamina->mode, SkillVarMode::autoRegen);
}

TEST_F(ManualMatch, APassReachesTheMateUnderTheIndicator) {
  Begin();
  PlayerController* mate = P("A_6");
  PlayerController* passer = WithBall({-20, 0, -15}, 90.0f);
  ASSERT_NE(passer, mate);
  Place(mate, {-13, 0, -15}, -90.0f);  // 7 ahead, facing the passer
  input.Play({{1, "P1_A", 1}, {20, "P1_A", 0}});
  Step(10);
  PlayerIndicator* arrow = gm->Indicator();
  ASSERT_TRUE(arrow->gameObject()->activeSelf());
  EXPECT_EQ(arrow->Player(), mate);
  EXPECT_LT(Flat(arrow->transform().position(), mate->transform().position()), 0.01f) << "floating over him";
  for (int i = 0; i < 240 && !BallController::IsOwner(mate); ++i) Step(1);
  EXPECT_TRUE(BallController::IsOwner(mate));
  Step(2);
  EXPECT_EQ(Selected(), mate) << "the person drives the receiver now";
  EXPECT_TRUE(mate->GetComponent<ManualController>()->enabled());
  EXPECT_FALSE(arrow->gameObject()->activeSelf());
}

TEST_F(ManualMatch, AChargedKickFromAShootingSpotScores) {
  Begin();
  P("B_0")->gameObject()->SetActive(false);  // no keeper in the goal
  Vec3 spot = scene->Find("ShootingSpotRight")->transform().position();
  PlayerController* shooter = WithBall({spot.x - 3.0f, 0, 1.0f}, 90.0f);
  SkillVar* kick = PlayerSkillsExtensions::GetSkill_BasicKick(shooter);
  const int before = BallController::ScoreA;
  input.Play({{1, "P1_B", 1}, {40, "P1_B", 0}});
  Step(39);
  EXPECT_GT(kick->CurrentValue(), 0.0f) << "charging while held";
  Step(1);
  EXPECT_FALSE(kick->IsReady()) << "released: the kick goes and cools down";
  for (int i = 0; i < 300 && BallController::ScoreA == before; ++i) Step(1);
  EXPECT_EQ(BallController::ScoreA, before + 1);
}

TEST_F(ManualMatch, ASlideTripsTheOpponentInItsWayWhoShowsHisInjuryTimer) {
  Begin();
  PlayerController* slider = Selected();
  PlayerController* victim = StandingOpponent("B_9");
  BenchAllBut({slider, victim});
  for (int settle = 0; settle < 2; ++settle) {  // placed, come to rest, placed again
    Place(slider, {-30, 0, 25}, 90.0f);
    Place(victim, {-27.0f, 0, 25}, 0.0f);  // three ahead
    Step(30);
  }
  input.Play({{1, "P1_A", 1}, {2, "P1_A", 0}});
  bool tripped = false;
  for (int i = 0; i < 90 && !tripped; ++i) {
    Step(1);
    tripped = victim->Locomotion()->inTrip();
  }
  EXPECT_TRUE(tripped) << "brought down by the slide";
  EXPECT_FALSE(victim->isOk());
  // He falls, and his injury timer shows over him and runs.
  PlayerUI* overhead = victim->GetComponent<PlayerUI>();
  ASSERT_NE(overhead, nullptr);
  Step(30);
  EXPECT_TRUE(overhead->canvas->activeSelf());
  EXPECT_FALSE(overhead->injuried.IsReady()) << "the timer runs";
  EXPECT_TRUE(victim->Locomotion()->inTrip());
}

TEST_F(ManualMatch, APersonDribblesRoundAStandingOpponent) {
  Begin();
  PlayerController* opponent = StandingOpponent("B_9");
  PlayerController* dribbler = WithBall({-30, 0, 20}, 90.0f);
  Place(opponent, {-20, 0, 20}, -90.0f);  // ten ahead, facing him
  // Straight at him, a swerve to the left of him, past him, and on.
  input.Play({{1, "P1_Horizontal1", 1},
              {40, "P1_Vertical1", 0.8f},
              {85, "P1_Vertical1", 0},
              {130, "P1_Vertical1", -0.6f},
              {165, "P1_Vertical1", 0}});
  float closest = 100.0f;
  for (int i = 0; i < 210; ++i) {
    Step(1);
    closest = std::min(closest, Flat(dribbler->transform().position(), opponent->transform().position()));
  }
  EXPECT_TRUE(BallController::IsOwner(dribbler)) << "kept the ball";
  EXPECT_GT(dribbler->transform().position().x, -16.0f) << "past him";
  EXPECT_LT(closest, 3.5f) << "close by him, not round a wide arc";
}

TEST_F(ManualMatch, TheSwitchButtonChangesThePlayerInTheManualMode) {
  Begin();
  gm->teamRecord1().selectionMode = GameOptionMode::manual;
  PlayerController* first = Selected();
  input.Play({{1, "P1_LB", 1}, {2, "P1_LB", 0}});
  Step(3);
  PlayerController* second = Selected();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->GetComponent<ManualController>()->enabled());
  EXPECT_FALSE(first->GetComponent<ManualController>()->enabled());
  EXPECT_TRUE(first->IsIA);
}

TEST_F(ManualMatch, TwoPeopleEachDriveTheirOwnPlayer) {
  gm->teamRecord2().inputType = ControllerInputType::Controller2;  // --team-b p2
  Begin();
  PlayerController* a = Selected(CampTeam::Team_A);
  PlayerController* b = Selected(CampTeam::Team_B);
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(b->IsIA);
  BenchAllBut({a, b});
  Vec3 a0 = a->transform().position(), b0 = b->transform().position();
  input.Play({{1, "P1_Vertical1", 1}, {60, "P2_Vertical1", -1}});
  Step(59);
  EXPECT_GT(Flat(a->transform().position(), a0), 3.0f);
  EXPECT_LT(Flat(b->transform().position(), b0), 0.3f) << "player 2 has not touched his stick yet";
  Step(90);
  EXPECT_GT(a->transform().position().z, a0.z + 6.0f) << "player 1 up";
  EXPECT_LT(b->transform().position().z, b0.z - 4.0f) << "player 2 down";
}
