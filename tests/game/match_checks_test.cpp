// The match's rules for the checking mode: everybody inside the boards (the
// goals and the run-off are inside them), and nobody stuck on his way
// somewhere, counting only game time in which he could and should move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_controller.h"
#include "control/manual_controller.h"
#include "game_test_support.h"
#include "match/match_checks.h"
#include "platform/core/invariants.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"

namespace football {
namespace {

using engine::Vec3;

class PlayArea : public ::testing::Test, public test::MatchScene {};

TEST_F(PlayArea, PlayersStayOnThePitchOrItsRunOffAndTheBallInsideTheBoards) {
  Step(1);
  auto* check = Get<PlayAreaCheck>("Checks");
  ASSERT_NE(check, nullptr);
  struct Case {
    const char* who;
    Vec3 at;
    const char* broken;  // the kind, or "" when nothing is
  } cases[] = {
      {"A_3", {-20.0f, 0.0f, 10.0f}, ""},         {"A_3", {53.5f, 0.0f, 0.0f}, ""},  // in the net, behind the goal line
      {"A_3", {57.5f, 0.0f, -37.0f}, ""},                                            // a corner of the run-off
      {"A_3", {59.0f, 0.0f, 0.0f}, "off_pitch"},  {"A_3", {0.0f, 0.0f, -38.5f}, "off_pitch"},
      {"A_3", {0.0f, -1.0f, 0.0f}, "off_pitch"},  // fallen through the ground
      {"A_3", {0.0f, 4.0f, 0.0f}, "off_pitch"},   // thrown into the air
      {"Ball", {54.0f, 0.5f, 0.0f}, ""},          // in the goal
      {"Ball", {0.0f, 6.0f, 20.0f}, ""},          // high in the air, over the pitch
      {"Ball", {0.0f, 0.11f, 38.0f}, "ball_out"}, {"Ball", {-59.0f, 0.11f, 0.0f}, "ball_out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.who) + " at x " + std::to_string(c.at.x) + " y " + std::to_string(c.at.y) + " z " +
                 std::to_string(c.at.z));
    engine::Transform& t = Get(c.who)->transform();
    Vec3 was = t.position();
    t.setPosition(c.at);
    std::vector<engine::InvariantBreak> out;
    check->CheckInvariants(*scene, out);
    t.setPosition(was);
    if (*c.broken == '\0') {
      EXPECT_TRUE(out.empty()) << out.front().kind << " " << out.front().detail;
      continue;
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, c.broken);
    EXPECT_EQ(out[0].object, c.who);
  }
}

// A ball lofted high at the boards comes back off the net above them (one
// kicked in a match once cleared 7 m at the end boards and was lost).
TEST_F(PlayArea, ABallLoftedOverTheBoardsComesBackOffTheNetAboveThem) {
  Step(1);
  engine::GameObject* ball = Get("Ball");
  auto* body = ball->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  for (Vec3 at : {Vec3(-55.0f, 8.0f, 8.0f), Vec3(0.0f, 8.0f, 35.0f)}) {
    ball->transform().setPosition(at);
    const Vec3 toward = at.x < 0.0f ? Vec3(-25.0f, 6.0f, 0.0f) : Vec3(0.0f, 6.0f, 25.0f);
    body->setVelocity(toward);
    std::vector<engine::InvariantBreak> out;
    for (int i = 0; i < 120; ++i) {
      Step(1);
      Get<PlayAreaCheck>("Checks")->CheckInvariants(*scene, out);
    }
    EXPECT_TRUE(out.empty()) << out.front().detail;
  }
}

// The small pitch with nobody driving the players: they stand wherever their
// agents are sent, and the stuck rule watches them.
class Stuck : public ::testing::Test, public test::SmallPitch {
 protected:
  void SetUp() override {
    for (PlayerController* p : scene->FindObjectsOfType<PlayerController>()) {
      scene->Destroy(p->GetComponent<AIController>());
      scene->Destroy(p->GetComponent<ManualController>());
    }
    scene->CreateGameObject("Checks")->AddComponent<StuckCheck>();
    eng->EnableChecks();
    Step(1);
  }
  void TearDown() override { engine::Time::setTimeScale(1.0f); }
  // Sends a player's agent `metres` up the pitch from where he stands.
  void SendAway(const char* name, float metres) {
    auto* p = Get<PlayerController>(name);
    ASSERT_TRUE(p->Agent()->SetDestination(p->transform().position() + Vec3(0.0f, 0.0f, metres)));
  }
  // Runs `s` seconds; false when a rule broke (the break is in the engine).
  bool RunClean(float s) {
    for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) {
      Step(1);
      if (eng->quitRequested()) return false;
    }
    return true;
  }
};

TEST_F(Stuck, APlayerWhoWantsToGoAndStandsIsStuckAfterTenSecondsOnePlayerOnHisSpotNever) {
  SendAway("B_1", 15.0f);
  SendAway("B_2", 0.0f);  // arrived: standing on his spot
  EXPECT_TRUE(RunClean(9.8f)) << eng->failure();
  EXPECT_FALSE(RunClean(0.5f));
  ASSERT_TRUE(eng->invariantBreak());
  EXPECT_EQ(eng->invariantBreak()->kind, "stuck");
  EXPECT_EQ(eng->invariantBreak()->object, "B_1");
}

TEST_F(Stuck, AFrozenGameAStoppedAgentAndAPersonsPlayerAreNotStuck) {
  PlayerController* person = nullptr;
  for (PlayerController* p : scene->FindObjectsOfType<PlayerController>())
    if (!p->IsIA) person = p;
  ASSERT_NE(person, nullptr);
  person->Agent()->setEnabled(true);
  ASSERT_TRUE(person->Agent()->SetDestination(person->transform().position() + Vec3(0.0f, 0.0f, 15.0f)));
  SendAway("B_1", 15.0f);
  Get<PlayerController>("B_1")->Agent()->isStopped = true;
  SendAway("B_2", 15.0f);
  engine::Time::setTimeScale(0.0f);  // a goal: the game waits for the continue
  EXPECT_TRUE(RunClean(20.0f)) << eng->failure();
  engine::Time::setTimeScale(1.0f);
  EXPECT_TRUE(RunClean(9.8f)) << eng->failure();
  // Only B_2 was waiting to move; his clock ran in game time alone.
  EXPECT_FALSE(RunClean(0.5f));
  ASSERT_TRUE(eng->invariantBreak());
  EXPECT_EQ(eng->invariantBreak()->object, "B_2");
}

}  // namespace
}  // namespace football

namespace football {
namespace {

// The crowd slows an agent that meets another head-on or side by side to a
// crawl, and a crawl does not leave Idle: whole matches had pairs of players
// standing touching for good, each waiting for the other. A wish that slow
// (here an agent capped at a crawl) still walks while there is ground to
// cover, and slows only to arrive.
TEST_F(Stuck, AComputerPlayerWhoseAgentCrawlsStillWalksUntilHeArrives) {
  auto* b1 = Get<PlayerController>("B_1");
  Place(b1, Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 10.0f));
  Step(1);
  b1->Agent()->speed = 0.05f;
  ASSERT_TRUE(b1->Agent()->SetDestination(Vec3(0.0f, 0.0f, 4.0f)));
  float slowest = 1.0f;
  for (int frame = 0; frame < 6 * 60; ++frame) {
    engine::Vec2 drive = b1->Locomotion()->GetDirectionAI();  // as the computer drives him
    b1->dir = drive.x;
    b1->speed = drive.y;
    if (frame > 0 && b1->Agent()->remainingDistance() > 1.0f) slowest = std::min(slowest, drive.y);
    Step(1);
  }
  EXPECT_GE(slowest, 0.14f);
  EXPECT_LT(b1->Agent()->remainingDistance(), 1.0f);
  EXPECT_LT(b1->transform().position().z, 4.5f);  // and he does not run past
}

}  // namespace
}  // namespace football

namespace football {
namespace {

// A ball let go at a player's feet while he could not take it (here just
// after somebody took it: a take is refused for half a second) is his soon
// after, although it never left his pick-up volume: a loose ball at a
// player's feet, untaken, was pushed along under him in whole matches.
TEST_F(Stuck, ABallLeftAtAPlayersFeetWhileHeCouldNotTakeItIsHisSoonAfter) {
  auto* a1 = Get<PlayerController>("A_1");
  auto* b1 = Get<PlayerController>("B_1");
  Place(b1, Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 10.0f));
  Place(a1, Vec3(-3.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f));
  Step(2);
  Give(a1);
  ASSERT_TRUE(BallController::IsOwner(a1));
  BallController::UnsetOwner();
  BallController::instance->transform().setPosition(Vec3(0.0f, 0.11f, 0.5f));  // in front of B_1
  Step(3);
  EXPECT_EQ(BallController::GetOwner(), nullptr) << "a take within half a second of the last";
  Seconds(0.6f);
  EXPECT_EQ(BallController::GetOwner(), b1);

  // A team mate carried it to A_2's feet (a mate's ball is not taken) and let go of it there.
  auto* a2 = Get<PlayerController>("A_2");
  Place(a2, Vec3(5.0f, 0.0f, 0.0f), Vec3(5.0f, 0.0f, 10.0f));
  Place(a1, Vec3(5.0f, 0.0f, 1.2f), Vec3(5.0f, 0.0f, 0.0f));  // facing A_2, the ball between them
  Give(a1);
  Seconds(1.0f);
  ASSERT_TRUE(BallController::IsOwner(a1));
  BallController::UnsetOwner();
  Place(a1, Vec3(5.0f, 0.0f, 4.0f), Vec3(5.0f, 0.0f, 10.0f));  // and went away
  Seconds(1.0f);
  EXPECT_EQ(BallController::GetOwner(), a2)
      << (BallController::GetOwner() ? BallController::GetOwner()->gameObject()->name() : "nobody");
}

}  // namespace
}  // namespace football
