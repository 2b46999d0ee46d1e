// The full match scene: picking a loose ball up by running into it, passes that
// roll to a mate, and a long kick from a shooting spot into the goal.
#include <gtest/gtest.h>

#include "ai/ai_controller.h"
#include "ball/ball_controller.h"
#include "control/manual_controller.h"
#include "game_test_support.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"

using namespace football;
using engine::Vec3;

namespace {
class MatchScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    match.KeepPlayersStill();
    Step(40);  // past the first half second
  }
  PlayerController* P(const char* name) { return match.P(name); }
  void Step(int frames) { match.Step(frames); }
  // A person drives the player.
  void Hand(PlayerController* p) {
    p->IsIA = false;
    Step(1);
  }
  void Hold(PlayerController* p, Vec3 at, Vec3 lookAt) {
    p->Body()->setKinematic(true);
    p->transform().setPosition(at);
    p->transform().LookAt(Vec3(lookAt.x, at.y, lookAt.z));
  }
  void GiveBall(PlayerController* p) {
    BallController::instance->timeToSetOwner = 1.0f;
    BallController::SetOwner(p);
    ASSERT_TRUE(BallController::IsOwner(p));
    Step(120);  // carried into place in front of the owner
  }
  test::MatchScene match;
  engine::Scene* scene = match.scene;
};
}  // namespace

TEST_F(MatchScenario, APlayerRunningIntoALooseBallOwnsItThroughItsPickUpTrigger) {
  PlayerController* runner = P("A_10");
  Hand(runner);
  ASSERT_FALSE(BallController::HasOwner());
  for (int i = 0; i < 300 && !BallController::HasOwner(); ++i) {
    Vec3 ball = BallController::GetPosition();
    Vec3 at = runner->transform().position();
    runner->transform().LookAt(Vec3(ball.x, at.y, ball.z));
    runner->speed = 1.0f;
    runner->dir = 0.0f;
    Step(1);
  }
  EXPECT_TRUE(BallController::IsOwner(runner));
}

TEST_F(MatchScenario, APassOfTwiceTheDistanceRollsToAMate) {
  PlayerController* passer = P("A_6");
  PlayerController* mate = P("A_7");
  for (float d : {5.0f, 7.5f, 10.0f}) {
    Hold(passer, {0, 0, -20}, {1, 0, -20});
    Hold(mate, {d, 0, -20}, {0, 0, -20});  // facing the passer
    GiveBall(passer);
    passer->SetKinematic();  // as the pass starts: the passer's pick-up volume is off
    BallController::SetPass(2.0f * d);
    float top = 0.0f;
    for (int i = 0; i < 240 && !BallController::IsOwner(mate); ++i) {
      Step(1);
      top = std::max(top, BallController::GetPosition().y);
    }
    EXPECT_TRUE(BallController::IsOwner(mate)) << "a pass over " << d << " m";
    EXPECT_LT(top, 0.9f) << "low enough for his pick-up volume all the way";
    passer->UnsetKinematic();
    BallController::UnsetOwner();
    Step(1);
  }
}

TEST_F(MatchScenario, ALongKickFromAShootingSpotGoesInUnderTheBar) {
  PlayerController* shooter = P("A_9");
  // The keeper steps aside so that the shot is not saved.
  Hold(P("B_0"), {50, 0, 20}, {0, 0, 0});
  engine::GameObject* spot = scene->Find("ShootingSpotRight");
  Vec3 at = spot->transform().position();
  int before = BallController::ScoreA;
  Hold(shooter, {at.x - 3.0f, 0, 1.0f}, {52.5f, 0, 0});
  GiveBall(shooter);
  BallController::SetKick();
  float top = 0.0f;
  for (int i = 0; i < 300 && BallController::ScoreA == before; ++i) {
    Step(1);
    top = std::max(top, BallController::GetPosition().y);
  }
  EXPECT_EQ(BallController::ScoreA, before + 1);
  EXPECT_LT(top, 2.44f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(BallController::instance->Pasueimage2->activeSelf());
  engine::Time::setTimeScale(1.0f);
}

TEST(MatchIdle, TenIdleMinutesMoveNobodyMoreThanHalfAMetre) {
  // Nobody drives the players: their controllers go before the first frame.
  auto eng = test::MakeGameEngine();
  engine::Scene& s = eng->LoadScene("MathController");
  test::KeepKickOffMarks(s);
  auto players = s.FindObjectsOfType<PlayerController>();
  ASSERT_EQ(players.size(), 22u);
  std::vector<Vec3> start;
  for (PlayerController* p : players) {
    s.Destroy(p->GetComponent<AIController>());
    s.Destroy(p->GetComponent<ManualController>());
    start.push_back(p->transform().position());
  }
  s.ProcessDestroyed();
  eng->RunFor(600.0f, 1.0f / 60.0f);
  for (std::size_t i = 0; i < players.size(); ++i) {
    Vec3 at = players[i]->transform().position();
    EXPECT_LT(engine::math::Distance(Vec3(at.x, 0, at.z), Vec3(start[i].x, 0, start[i].z)), 0.5f)
        << players[i]->gameObject()->name() << " stood at x " << start[i].x << ", now " << at.x;
  }
}
