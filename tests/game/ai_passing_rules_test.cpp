// The passing rules beside the first ones, on the full match scene: the lane
// along the pass itself, the free forward farthest up the pitch, and the
// receiver who reaches for a ball going by him. Everybody stands still but
// for what a test sets going.
#include <gtest/gtest.h>

#include <string>

#include "ai/ai_controller.h"
#include "ai/soccer_ai_generic_extensions.h"
#include "ai/soccer_ai_with_ball.h"
#include "ball/ball_controller.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"

using namespace football;
using engine::Vec3;

namespace {

const Vec3 kCarrierAt(-10, 0, -20);

class PassingRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    match.KeepPlayersStill();
    match.Step(40);
    Reset();
    carrier = match.P("A_6");
    test::MatchScene::Place(carrier, kCarrierAt, kCarrierAt + Vec3(1, 0, 0));
    test::MatchScene::Give(carrier);
    match.Step(2);
    ai = carrier->GetComponent<AIController>();
    behaviour = SoccerAIGenericExtensions::ToWithBall(ai->AIWithBall.get());
    behaviour->checkDistanceToPass = 25.0f;
  }
  // Everybody in a row far off, facing away.
  void Reset() {
    float x = -40.0f;
    for (PlayerController* p : GameManager::instance->GetPlayers()) {
      test::MatchScene::Place(p, {x, 0, 30}, {x, 0, 60});
      x += 3.0f;
    }
  }
  PlayerController* Put(const char* name, Vec3 offset) {
    PlayerController* p = match.P(name);
    test::MatchScene::Place(p, kCarrierAt + offset, kCarrierAt + offset * 2.0f);
    return p;
  }

  test::MatchScene match;
  PlayerController* carrier = nullptr;
  AIController* ai = nullptr;
  SoccerAIwithBall* behaviour = nullptr;
};

}  // namespace

TEST_F(PassingRulesTest, AnOpponentNearThePassItselfClosesItsLane) {
  const Vec3 to = kCarrierAt + Vec3(12, 0, 0);
  struct Case {
    const char* what;
    Vec3 opponent;  // from the carrier
    bool open;
  } cases[] = {
      {"nobody near", {0, 0, 25}, true},
      {"half way along, 0.8 m off the line", {6, 0, 0.8f}, false},
      {"half way along, 2.5 m off the line", {6, 0, 2.5f}, true},
      {"far along, 2 m off: he has longer to get there", {11, 0, 2.0f}, false},
      {"behind the carrier", {-2, 0, 0.3f}, true},
      {"beyond the receiver", {14, 0, 0}, true},
  };
  for (const Case& c : cases) {
    test::MatchScene::Place(match.P("B_7"), kCarrierAt + c.opponent, {0, 0, 0});
    EXPECT_EQ(behaviour->LaneOpen(to), c.open) << c.what;
  }
}

TEST_F(PassingRulesTest, AReceiverReachesForABallGoingByHim) {
  // A_7 waits for a pass that goes by him a metre to his side.
  BallController::UnsetOwner();
  PlayerController* receiver = Put("A_7", {10, 0, 0});
  match.KeepPlayersStill({receiver});  // the computer drives him
  receiver->SetAutomatic();
  AIController* rai = receiver->GetComponent<AIController>();
  for (const float reach : {1.3f, 0.0f}) {
    SCOPED_TRACE(reach);
    rai->rules.receiveReach = reach;
    rai->rules.meetThePass = false;
    test::MatchScene::Place(receiver, kCarrierAt + Vec3(10, 0, 0), kCarrierAt);
    BallController::instance->timeToSetOwner = 1.0f;
    BallController::instance->transform().setPosition(kCarrierAt + Vec3(0, 0.11f, 1.1f));
    BallController::instance->rigidbody->setVelocity(Vec3(9, 0, 0));
    bool taken = false;
    for (int i = 0; i < 90 && !taken; ++i) {
      rai->waitingToPass = true;
      match.Step();
      taken = BallController::IsOwner(receiver);
    }
    EXPECT_EQ(taken, reach > 0.0f);
    BallController::UnsetOwner();
  }
}
