// The match statistics on the full match scene, fed by real ball events, moves
// and positions. Both teams are human and every player is held out of the
// computer's hands, so that only what a test does happens on the pitch.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ball/ball_controller.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "match/game_manager_extensions.h"
#include "match/match_statistics.h"
#include "platform/animation/animator.h"
#include "platform/core/scene.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"

using namespace football;
using engine::Vec3;

namespace {
// Tests play out a scripted piece of a match and compare what MatchStatistics recorded. They put
// players in place, hand the ball over with Give, release it with SetPass or SetKick, and run
// frames with Step, where 60 frames are one second of play. Totals are then read from Snapshot,
// single happenings from Passes, Shots, Goals and Events. Many expected values are frame counts
// turned into seconds, so adding or removing a Step changes them.
class MatchStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    match.KeepPlayersStill();
    Step(40);  // past the ball's first half second
    stats = MatchStatistics::instance.get();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use stats
    // without checking it again.
    ASSERT_NE(stats, nullptr);
    ball = BallController::instance.get();
  }
  PlayerController* P(const char* name) { return match.P(name); }
  void Step(int frames = 1) { match.Step(frames); }
  void Give(PlayerController* p) {
    // Set by hand before each SetOwner so that the hand-over does not depend on how long ago the
    // last one was; the ASSERT confirms that it took effect.
    ball->timeToSetOwner = 1.0f;
    BallController::SetOwner(p);
    ASSERT_TRUE(BallController::IsOwner(p));
  }
  void Place(PlayerController* p, Vec3 at, Vec3 lookAt) {
    // A kinematic body is not moved by forces or collisions, so the player stays where he is put.
    // Place does not switch this back.
    p->Body()->setKinematic(true);
    p->transform().setPosition(at);
    // The target takes the player's own height, so he turns about the vertical axis only and does
    // not tilt.
    p->transform().LookAt(Vec3(lookAt.x, at.y, lookAt.z));
  }
  const TeamStatistics& A(const MatchStats& s) { return s.teams[0]; }
  const TeamStatistics& B(const MatchStats& s) { return s.teams[1]; }
  // The result refers into s, so it can be used only as long as that snapshot lives.
  const PlayerStatistics& Of(const MatchStats& s, const char* name) {
    for (const PlayerStatistics& p : s.players)
      if (p.name == name) return p;
    // Gives the function something to return by reference when no name matches; ADD_FAILURE marks
    // the test as failed but lets it run on.
    static PlayerStatistics none;
    ADD_FAILURE() << "no player " << name;
    return none;
  }

  test::MatchScene match;
  MatchStatistics* stats = nullptr;
  BallController* ball = nullptr;
};
}  // namespace

TEST_F(MatchStatisticsTest, PassesTacklesAndPossessionFollowTheOwnerChanges) {
  PlayerController *a6 = P("A_6"), *a7 = P("A_7"), *b6 = P("B_6");
  Give(a6);
  Step(60);
  // The pass stays open until the next owner is known. Give follows without a frame in between, so
  // the ball is loose for no measured time and the possession shares below stay exact.
  BallController::SetPass(10.0f);
  Give(a7);  // a mate takes it: completed
  Step(30);
  Give(b6);  // taken off A_7: a tackle and a change of possession
  Step(90);
  BallController::SetPass(10.0f);
  Give(a6);  // picked up by the other side: not completed, possession changes again

  MatchStats s = stats->Snapshot();
  EXPECT_EQ(A(s).passes, 1);
  EXPECT_EQ(A(s).passesCompleted, 1);
  EXPECT_EQ(B(s).passes, 1);
  EXPECT_EQ(B(s).passesCompleted, 0);
  EXPECT_EQ(A(s).tackles, 0) << "a loose ball picked up is no tackle";
  EXPECT_EQ(B(s).tackles, 1);
  // A_6 to A_7 stays within the team and is no change; A_7 to B_6 is the first, B_6 to A_6 the
  // second, even though the ball was released in between.
  EXPECT_EQ(s.possessionChanges, 2);
  // A_6 holds the ball for 60 frames and A_7 for 30, B_6 for 90, so each team has 90 of 180.
  EXPECT_NEAR(A(s).possession, 0.5, 0.02) << "90 frames each";
  EXPECT_NEAR(A(s).possession + B(s).possession, 1.0, 1e-9);
  // Each pass remembers who played it to whom.
  ASSERT_EQ(stats->Passes().size(), 2u);
  EXPECT_EQ(stats->Passes()[0].passer, "A_6");
  EXPECT_EQ(stats->Passes()[0].receiver, "A_7");
  EXPECT_TRUE(stats->Passes()[0].completed);
  EXPECT_EQ(stats->Passes()[1].passer, "B_6");
  EXPECT_EQ(stats->Passes()[1].receiver, "A_6");
  EXPECT_FALSE(stats->Passes()[1].completed);

  // A stumbling owner pushes the ball away: lost, not passed.
  Step(10);
  a6->Locomotion()->TriggerStumb();
  // The stumble takes some frames to begin after the trigger, so wait for it, at most 30 frames.
  // SetPass has to come during the stumble for this check to mean anything.
  for (int i = 0; i < 30 && !a6->Locomotion()->inStumble(); ++i) Step();
  ASSERT_TRUE(a6->Locomotion()->inStumble());
  BallController::SetPass(8.0f);
  EXPECT_EQ(stats->Snapshot().teams[0].passes, 1);
}

TEST_F(MatchStatisticsTest, LongKicksAtTheGoalAreShotsAndAGoalNamesItsScorer) {
  PlayerController* shooter = P("A_9");
  BallController::ScoreA = 0;               // the counters set back for a new match
  Place(P("B_0"), {50, 0, 20}, {0, 0, 0});  // the keeper steps aside
  Place(shooter, {36, 0, 1}, {0, 0, 1});    // facing his own goal: a clearance
  Give(shooter);
  Step(60);
  BallController::SetKick();
  // Read right after the kick, before the second kick can add a shot of its own.
  EXPECT_EQ(stats->Snapshot().teams[0].shots, 0);

  Step(120);
  Place(shooter, {36, 0, 1}, {52.5f, 0, 0});
  Give(shooter);
  Step(120);
  BallController::SetKick();
  for (int i = 0; i < 300 && stats->Goals().empty(); ++i) Step();
  // A goal stops the game by setting the time scale to 0. The scale is global, so it is put back
  // for whatever runs next.
  engine::Time::setTimeScale(1.0f);

  MatchStats s = stats->Snapshot();
  EXPECT_EQ(A(s).shots, 1);
  EXPECT_EQ(A(s).goals, 1);
  ASSERT_EQ(s.goals.size(), 1u);
  EXPECT_EQ(s.goals[0].team, CampTeam::Team_A);
  EXPECT_EQ(s.goals[0].scorer, "A_9");
  EXPECT_FALSE(s.goals[0].ownGoal);
  // The shot knows where it was taken and that it went in.
  ASSERT_EQ(stats->Shots().size(), 1u);
  const ShotStatistics& shot = stats->Shots()[0];
  EXPECT_EQ(shot.shooter, "A_9");
  EXPECT_NEAR(shot.from.x, 36.0f, 0.5f);
  EXPECT_NEAR(shot.from.z, 1.0f, 0.5f);
  EXPECT_TRUE(shot.goal);
  EXPECT_TRUE(shot.onTarget);
  EXPECT_EQ(shot.outcome, ShotOutcome::goal);
  EXPECT_EQ(s.goals[0].how, GoalHow::shot);
  // An index into Shots(): the goal came from the first and only shot. A carried goal has -1 here.
  EXPECT_EQ(s.goals[0].shot, 0);
  EXPECT_NEAR(s.goals[0].from.x, 36.0f, 0.5f);
  // The clearance is a kick, the shot a shot; each came with the ball going loose.
  std::vector<MatchEventType> kinds;
  // Possession events are left out, so the comparison covers just the two kicks and their order.
  for (const MatchEvent& e : stats->Events())
    if (e.type == MatchEventType::kick || e.type == MatchEventType::shot) kinds.push_back(e.type);
  EXPECT_EQ(kinds, (std::vector<MatchEventType>{MatchEventType::kick, MatchEventType::shot}));
}

TEST_F(MatchStatisticsTest, AShotIsCountedOnlyFromTheOpponentsHalfAndEndsAtTheFirstTouch) {
  PlayerController *a9 = P("A_9"), *keeper = P("B_0"), *b2 = P("B_2");
  struct Case {
    const char* what;
    Vec3 from, aim;
    PlayerController* taker;  // who takes the ball after it (none: nobody)
    bool shot, onTarget;
    ShotOutcome outcome;
  };
  // The aim point on the goal line decides onTarget: z = 1 is near the goal's middle, z = 12 far
  // to the side. The blocked case is on target as well, since that is judged from the kick and not
  // from who stops it.
  const Case cases[] = {
      {"from his own half, facing the goal: a long ball",
       {-10, 0, 0},
       {52.5f, 0, 0},
       nullptr,
       false,
       false,
       ShotOutcome::pending},
      {"on target, taken by the keeper: saved", {30, 0, 0}, {52.5f, 0, 1}, keeper, true, true, ShotOutcome::saved},
      {"off target, taken by the keeper: wide", {30, 0, 0}, {52.5f, 0, 12}, keeper, true, false, ShotOutcome::wide},
      {"taken by a defender: blocked", {30, 0, 0}, {52.5f, 0, 0}, b2, true, true, ShotOutcome::blocked},
  };
  int shots = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place(a9, c.from, c.aim);
    Give(a9);
    Step(120);  // the ball settles at his feet
    const std::size_t before = stats->Shots().size();
    BallController::SetKick();
    Step();
    // Only a kick that counts as a shot may add an entry; the long ball from x = -10 must leave
    // the list as it was.
    ASSERT_EQ(stats->Shots().size(), before + (c.shot ? 1u : 0u));
    shots += c.shot;
    EXPECT_EQ(A(stats->Snapshot()).shots, shots);
    if (!c.shot) {
      Step(40);  // a kicker takes his own kick back only after a while
      continue;
    }
    EXPECT_EQ(stats->Shots().back().onTarget, c.onTarget);
    // The direction is already judged one frame after the kick, while the outcome waits for the
    // first touch, which Give makes below.
    EXPECT_EQ(stats->Shots().back().outcome, ShotOutcome::pending);
    const Vec3 at = stats->Shots().back().from;
    // Measured from the recorded spot, which may differ a little from where the kicker was placed.
    // From x = 30, z = 0 it is 52.5 - 30 = 22.5 m.
    EXPECT_NEAR(stats->Shots().back().distance, std::hypot(52.5f - at.x, at.z), 0.01f) << "to the goal's middle";
    Step(10);
    // The taker is put where the ball is now, so that he meets it in flight, before it has ended
    // as a goal or gone out.
    Place(c.taker, BallController::GetPosition(), Vec3(0, 0, 0));
    Give(c.taker);
    EXPECT_EQ(stats->Shots().back().outcome, c.outcome);
    Step(40);
  }
  // The keeper took two of the shots, but the one going wide is no save, and neither is the
  // defender's block.
  EXPECT_EQ(B(stats->Snapshot()).saves, 1) << "the keeper's team saved one";
  EXPECT_EQ(A(stats->Snapshot()).saves, 0);
}

TEST_F(MatchStatisticsTest, ABallCarriedOverTheLineIsACarriedGoalWhereItCrossed) {
  PlayerController* a9 = P("A_9");
  BallController::ScoreA = 0;
  Place(P("B_0"), {50, 0, 20}, {0, 0, 0});
  // He stands 0.2 m short of the goal line at 52.5, facing over it. The ball is carried into place
  // in front of him and so crosses the line without a kick.
  Place(a9, {52.3f, 0, 0.5f}, {60, 0, 0.5f});
  Give(a9);
  for (int i = 0; i < 120 && stats->Goals().empty(); ++i) Step();
  engine::Time::setTimeScale(1.0f);
  ASSERT_EQ(stats->Goals().size(), 1u);
  const GoalStatistics& g = stats->Goals()[0];
  EXPECT_EQ(g.how, GoalHow::carried);
  EXPECT_EQ(g.scorer, "A_9");
  EXPECT_EQ(g.shot, -1);
  EXPECT_NEAR(g.from.x, 53.0f, 0.6f) << "where the ball went in";
  EXPECT_NEAR(g.from.z, 0.5f, 0.3f);
}

TEST_F(MatchStatisticsTest, EveryChangeOfOwnerAndEveryPassIsAnEventInTheOrderOfPlay) {
  PlayerController *a6 = P("A_6"), *a7 = P("A_7"), *b6 = P("B_6");
  Place(a6, {-10, 0, -5}, {-10, 0, 5});
  Place(a7, {-10, 0, 5}, {-10, 0, -5});
  // Events from before this point are skipped, so that the indices below start at A_6 taking the
  // ball.
  const std::size_t first = stats->Events().size();
  Give(a6);
  Step(40);
  BallController::SetPass(10.0f);
  Step(5);
  Give(a7);
  Step(40);
  Give(b6);
  std::vector<MatchEvent> e(stats->Events().begin() + static_cast<long>(first), stats->Events().end());
  // A_6 takes it, passes, the ball goes loose, A_7 takes it, B_6 takes it. The last change goes
  // straight from owner to owner, with no loose event between.
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].type, MatchEventType::possession);
  EXPECT_EQ(e[0].player, "A_6");
  EXPECT_EQ(e[0].team, CampTeam::Team_A);
  EXPECT_NEAR(e[0].at.x, -10.0f, 0.1f);
  EXPECT_EQ(e[1].type, MatchEventType::pass);
  EXPECT_EQ(e[1].player, "A_6");
  EXPECT_EQ(e[1].to, "A_7");
  // The pass keeps its place in the list from when it was played; receiver, completion and end are
  // known only once A_7 has the ball.
  EXPECT_TRUE(e[1].completed);
  ASSERT_TRUE(e[1].ended);
  // The end point's y is the pitch's z: A_7 stands at z = 5.
  EXPECT_NEAR(e[1].end.y, 5.0f, 0.1f) << "taken where the receiver stood";
  EXPECT_EQ(e[2].type, MatchEventType::possession) << "the ball went loose";
  EXPECT_EQ(e[2].team, CampTeam::None);
  EXPECT_EQ(e[2].player, "");
  EXPECT_EQ(e[3].player, "A_7");
  EXPECT_EQ(e[4].player, "B_6");
  for (std::size_t i = 1; i < e.size(); ++i) EXPECT_GE(e[i].gameSeconds, e[i - 1].gameSeconds);
}

TEST_F(MatchStatisticsTest, DistancesCountRunningNotPlacingAndTimeAwayOnlyWithoutTheBall) {
  PlayerController* a6 = P("A_6");
  engine::Transform* spot = GameManagerExtensions::GetMarcationPosition(a6, CampPlaceType::defense);
  ASSERT_NE(spot, nullptr);
  Vec3 start = spot->position() + Vec3(6, 0, 10);  // 11.7 m from his spot, clear of his mates
  Place(a6, start, start + Vec3(1, 0, 0));
  // Lets the jump to the start pass before the team's distance is read.
  Step();
  double before = stats->Snapshot().teams[0].distanceMetres;
  for (int i = 1; i <= 60; ++i) {  // 60 steps of 0.1 m
    a6->transform().setPosition(start + Vec3(0.1f * i, 0, 0));
    Step();
  }
  // From 6 m to 30 m along in a single frame is a 24 m jump, too far to be running, so the total
  // stays at 6.0.
  a6->transform().setPosition(start + Vec3(30, 0, 0));  // placed: not run
  Step();
  MatchStats s = stats->Snapshot();
  EXPECT_NEAR(Of(s, "A_6").distanceMetres, 6.0, 0.05);
  EXPECT_NEAR(A(s).distanceMetres - before, 6.0, 0.05);
  // One frame after placing, 60 while running and one after the jump make 62 frames, about 1.03 s.
  EXPECT_NEAR(Of(s, "A_6").longestAwaySeconds, 62 / 60.0, 0.02) << "away while the ball is loose";

  Give(P("A_7"));  // his team has the ball: the clock stops
  Step(120);
  EXPECT_NEAR(Of(stats->Snapshot(), "A_6").longestAwaySeconds, 62 / 60.0, 0.02);
  EXPECT_LT(Of(stats->Snapshot(), "A_0").longestAwaySeconds, 0.1) << "the keeper stayed on his spot";
}

TEST_F(MatchStatisticsTest, HeatMapsHoldEverySecondOfEveryPlayerWherePlayersStood) {
  auto total = [](const HeatMap& h) {
    double sum = 0.0;
    for (float v : h.seconds) sum += v;
    return sum;
  };
  // The frames run in SetUp have already filled the maps, so only the growth is compared.
  const double before[2] = {total(stats->Heat(CampTeam::Team_A)), total(stats->Heat(CampTeam::Team_B))};
  Step(60);
  EXPECT_NEAR(total(stats->Heat(CampTeam::Team_A)) - before[0], 11.0, 0.01) << "eleven players, a second each";
  EXPECT_NEAR(total(stats->Heat(CampTeam::Team_B)) - before[1], 11.0, 0.01);
  // Standing still, a player's second falls in the cell under him.
  const HeatMap& h = stats->Heat(CampTeam::Team_A);
  const Vec3 keeper = P("A_0")->transform().position();
  // The map is centred on the pitch's origin, so half its size is added before dividing. With a
  // width of 112 and a cell of 1, x = -50.3 gives 5.7, which is column 5.
  const int c = static_cast<int>((keeper.x + h.size.x * 0.5f) / h.cell),
            r = static_cast<int>((keeper.z + h.size.y * 0.5f) / h.cell);
  EXPECT_GE(h.At(c, r), 1.0f);
  for (const PlayerPlace& p : stats->Places())
    if (p.name == "A_0") {
      EXPECT_NEAR(p.average.x, keeper.x, 0.5f);
    }
}

TEST_F(MatchStatisticsTest, ACarrierIsPressedWhileAnAbleOpponentIsWithinThreeMetres) {
  PlayerController *a6 = P("A_6"), *b6 = P("B_6");
  const Vec3 at(-10, 0, -20);
  Place(a6, at, at + Vec3(1, 0, 0));
  Place(b6, at + Vec3(6, 0, 0), at);
  Give(a6);
  Step(60);  // nobody near
  b6->transform().setPosition(at + Vec3(2.5f, 0, 0));
  Step(30);  // pressed
  b6->Locomotion()->SetTrip();
  // The trip needs some frames to take hold and B_6 still presses until then, so pressedSeconds is
  // read only after this loop.
  for (int i = 0; i < 30 && b6->isOk(); ++i) Step();
  ASSERT_FALSE(b6->isOk());
  double pressed = A(stats->Snapshot()).pressedSeconds;
  Step(30);  // a tripped opponent presses nobody
  MatchStats s = stats->Snapshot();
  EXPECT_NEAR(A(s).pressedSeconds, pressed, 1e-9);
  EXPECT_GT(pressed, 29 / 60.0);
  // Unpressed are the first 60 frames, with B_6 6 m away, and the last 30, with him down: 90
  // frames or 1.5 s, just above the 1.4 asked for.
  EXPECT_GT(A(s).ownedSeconds, A(s).pressedSeconds + 1.4);
  EXPECT_EQ(B(s).pressedSeconds, 0.0);
}

TEST_F(MatchStatisticsTest, TheBallStillClockRestartsWhenTheBallLeavesItsSpot) {
  double still = stats->Snapshot().longestBallStillSeconds;
  // SetUp ran 40 frames, about 0.67 s.
  EXPECT_GT(still, 0.6) << "the ball has lain at the centre since kick-off";
  Step(60);
  EXPECT_NEAR(stats->Snapshot().longestBallStillSeconds, still + 1.0, 0.02);
  ball->transform().setPosition(Vec3(10, 0.11f, 0));
  Step(30);
  // The longest time is kept, not the current one: 0.5 s at the new spot does not beat the roughly
  // 1.67 s at the centre.
  EXPECT_NEAR(stats->Snapshot().longestBallStillSeconds, still + 1.0, 0.02) << "a new spot starts from 0";
}

TEST_F(MatchStatisticsTest, SlidesTripsAndHoldsAreCountedForTheTeamThatMadeThem) {
  PlayerController *a6 = P("A_6"), *b6 = P("B_6");
  ASSERT_TRUE(a6->Locomotion()->TriggerActionTwo());  // the slide
  b6->Locomotion()->SetTrip();                        // B_6 goes down: A's trip
  Step(30);
  a6->Locomotion()->JointTo(b6);  // A_6 holds B_6
  Step(2);
  MatchStats s = stats->Snapshot();
  EXPECT_EQ(A(s).slides, 1);
  EXPECT_EQ(B(s).slides, 0);
  // The trip was set on B_6, yet it counts for the other team, the one that brought him down.
  EXPECT_EQ(A(s).trips, 1);
  EXPECT_EQ(B(s).trips, 0);
  EXPECT_EQ(A(s).holds, 1);
  a6->Locomotion()->RemoveJoint();
  Step(2);
  // The hold lasted several frames and has now been released; neither may add to the count.
  EXPECT_EQ(stats->Snapshot().teams[0].holds, 1) << "one hold, counted once";
}
