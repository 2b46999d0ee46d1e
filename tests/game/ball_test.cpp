// Owning, protecting and carrying the ball; kicks, passes and goals, on real bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ball/ball_controller.h"
#include "game_test_support.h"
#include "platform/core/layers.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"

using namespace football;
using engine::Vec3;

namespace {
class BallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a1 = pitch.Get<PlayerController>("A_1");
    a2 = pitch.Get<PlayerController>("A_2");
    b1 = pitch.Get<PlayerController>("B_1");
    b2 = pitch.Get<PlayerController>("B_2");
    ball = pitch.Get<BallController>("Ball");
    body = ball->GetComponent<engine::Rigidbody>();
  }
  // Holds every player still where it stands.
  void Freeze() {
    pitch.KeepPlayersStill();
    for (auto* p : {a1, a2, b1, b2}) {
      p->Body()->setKinematic(true);
      p->Agent()->setEnabled(false);
    }
  }
  void Listen() {
    ball->onSetMyOwner += OnSetOwner::Make(this, &heard, [this](PlayerController* o, PlayerController* l) {
      heard.push_back("set " + Name(o) + " from " + Name(l) + " (owner now " + Name(BallController::GetOwner()) + ")");
    });
    ball->onRemoveMyOwner += OnRemoveOwner::Make(this, &heard, [this](PlayerController* l) {
      heard.push_back("remove " + Name(l) + " (owner now " + Name(BallController::GetOwner()) + ", last " +
                      Name(BallController::GetLastOwner()) + ")");
    });
  }
  static std::string Name(PlayerController* p) { return p ? p->gameObject()->name() : "none"; }
  test::SmallPitch pitch;
  PlayerController *a1, *a2, *b1, *b2;
  BallController* ball = nullptr;
  engine::Rigidbody* body = nullptr;
  std::vector<std::string> heard;
};
}  // namespace

TEST_F(BallTest, TakesRespectTheHalfSecondLockAndTellSubscribersInOrder) {
  Listen();
  pitch.Step(29);
  BallController::SetOwner(a1);
  EXPECT_FALSE(BallController::HasOwner()) << "nobody takes the ball in the first half second";
  pitch.Step(2);
  BallController::SetOwner(a1);
  ASSERT_TRUE(BallController::IsOwner(a1));
  EXPECT_FLOAT_EQ(ball->timeToSetOwner, 0.0f);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(ball->GetComponent<engine::Collider>()->isTrigger());
  ball->timeToSetOwner = 0.5f;  // exactly half a second after the take
  BallController::SetOwner(b1);
  EXPECT_TRUE(BallController::IsOwner(a1));
  ball->timeToSetOwner = 0.51f;
  BallController::SetOwner(b1);
  EXPECT_TRUE(BallController::IsOwner(b1));
  EXPECT_TRUE(BallController::IsLastOwner(a1));
  BallController::UnsetOwner();
  BallController::UnsetOwner();  // on a free ball: the last owner becomes none
  EXPECT_EQ(BallController::GetLastOwner(), nullptr);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_FALSE(ball->GetComponent<engine::Collider>()->isTrigger());
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "set A_1 from none (owner now none)",
                       "set B_1 from A_1 (owner now A_1)",
                       "remove B_1 (owner now none, last B_1)",
                       "remove none (owner now none, last none)",
                   }));
  // Tripping or stumbling players cannot take it.
  pitch.Step(31);
  a2->Locomotion()->SetTrip();
  BallController::SetOwner(a2);
  EXPECT_FALSE(BallController::HasOwner());
}

TEST_F(BallTest, ProtectionBelongsToTheFirstAskerAndLiftsOnceTheBallIsFree) {
  pitch.Step(31);
  BallController::SetOwner(a1);
  ball->SetBallProtectedTo(a1);
  ball->SetBallProtectedTo(b1);
  EXPECT_EQ(ball->protectedTo.get(), a1);
  ball->SetBallDesprotectTo(b1);
  EXPECT_EQ(ball->protectedTo.get(), a1);
  int players = engine::Layers::NameToLayer("SoccerPlayer");
  int balls = engine::Layers::NameToLayer("SoccerBall");
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(players, balls));
  EXPECT_FALSE(ball->fovTriger->enabled());
  BallController::UnsetOwner();
  EXPECT_EQ(ball->protectedTo.get(), a1) << "still protected until the next frame";
  pitch.Step();
  EXPECT_EQ(ball->protectedTo.get(), nullptr);
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(players, balls));
  EXPECT_TRUE(ball->fovTriger->enabled());
  // A player that is not able cannot protect.
  b1->Locomotion()->SetTrip();
  ball->SetBallProtectedTo(b1);
  EXPECT_EQ(ball->protectedTo.get(), nullptr);
}

TEST_F(BallTest, AStandingOwnerHoldsTheBallInFrontAndFrozenTimeHoldsEverything) {
  Freeze();
  pitch.Step(31);
  BallController::SetOwner(a1);
  pitch.Seconds(2.0f);
  Vec3 want = a1->transform().position() + a1->transform().forward() * 0.65f + Vec3(0, 0.25f, 0);
  EXPECT_NEAR(engine::math::Distance(ball->transform().position(), want), 0.0f, 0.01f);
  EXPECT_NEAR(engine::math::Angle(ball->transform().forward(), a1->transform().forward()), 0.0f, 1.0f);
  // Time scale 0: the carried ball and the lock stand still.
  a1->transform().setPosition(a1->transform().position() + Vec3(3, 0, 0));
  float lock = ball->timeToSetOwner;
  Vec3 frozenAt = ball->transform().position();
  engine::Time::setTimeScale(0.0f);
  pitch.Step(30);
  EXPECT_EQ(ball->transform().position(), frozenAt);
  EXPECT_FLOAT_EQ(ball->timeToSetOwner, lock);
  engine::Time::setTimeScale(1.0f);
}

TEST_F(BallTest, TouchTakesAnOpponentsBallButNeverAMates) {
  Freeze();
  pitch.Step(31);
  BallController::SetOwner(a1);
  pitch.Seconds(1.0f);
  Vec3 at = ball->transform().position();
  // A team mate's pick-up trigger sweeps over the ball: nothing.
  a2->transform().setPosition(at - Vec3(0, 0, 0.3f));
  pitch.Seconds(0.3f);
  EXPECT_TRUE(BallController::IsOwner(a1));
  a2->transform().setPosition(Vec3(-15, 0, -15));
  // A protected ball is untouchable, even for opponents.
  ball->SetBallProtectedTo(a1);
  b1->transform().setPosition(at - Vec3(0, 0, 0.3f));
  b1->transform().setRotation(engine::math::Euler(0, 0, 0));
  pitch.Seconds(0.3f);
  EXPECT_TRUE(BallController::IsOwner(a1));
  // Unprotected, an opponent's touch takes it.
  b1->transform().setPosition(Vec3(15, 0, -15));
  pitch.Step(2);
  ball->SetBallDesprotectTo(a1);
  b1->transform().setPosition(at - Vec3(0, 0, 0.3f));
  pitch.Seconds(0.3f);
  EXPECT_TRUE(BallController::IsOwner(b1));
  EXPECT_TRUE(BallController::IsLastOwner(a1));
}

TEST_F(BallTest, APassOfEightPushesAlongTheFacingAndALittleUp) {
  Freeze();
  pitch.Step(31);
  BallController::SetOwner(a1);  // a1 faces +z
  pitch.Step();
  float mass = body->mass();
  BallController::SetPass(8.0f);
  EXPECT_FALSE(BallController::HasOwner());
  EXPECT_TRUE(BallController::IsLastOwner(a1));
  Vec3 v = body->velocity();
  EXPECT_NEAR(v.x, 0.0f, 1e-4f);
  EXPECT_NEAR(v.z, 8.0f / mass, 1e-4f);
  EXPECT_NEAR(v.y, 2.0f / mass, 1e-4f);
  // A free ball is not kicked, and nobody hears of it.
  Listen();
  BallController::SetKick();
  BallController::ChangeDirection();
  EXPECT_TRUE(heard.empty());
}

TEST_F(BallTest, ADirectionChangePopsTheBallUpAndBackAndLeavesItFree) {
  Freeze();
  pitch.Step(31);
  BallController::SetOwner(a1);
  pitch.Step();
  BallController::ChangeDirection();
  Vec3 v = body->velocity();
  EXPECT_GT(v.y, 0.0f);
  EXPECT_LT(v.z, 0.0f) << "back past the turning player";
  EXPECT_FALSE(BallController::HasOwner());
}

TEST_F(BallTest, ABallBelowThePitchComesBackAtTheNextStepEvenWhenOwned) {
  Freeze();
  pitch.Step(31);
  ball->transform().setPosition(Vec3(3, -0.01f, 3));
  body->setVelocity(Vec3(1, -2, 0));
  pitch.Step(2);
  EXPECT_NEAR(ball->transform().position().y, 0.2f, 0.05f);
  BallController::SetOwner(a1);
  ball->transform().setPosition(Vec3(3, -0.01f, 3));
  pitch.Step(2);
  EXPECT_GE(ball->transform().position().y, 0.0f);
  EXPECT_TRUE(BallController::IsOwner(a1)) << "ownership is not changed";
}

TEST_F(BallTest, AGoalCountsFreezesShowsThePictureAndAsksForAnAdvert) {
  int before = BallController::ScoreA;
  pitch.eng->settings().SetInt("Menu", 0);
  auto* picture = pitch.scene->CreateGameObject("Picture");
  ball->Pasueimage2 = picture;
  picture->SetActive(false);
  auto* volume = pitch.scene->CreateGameObject("Net");
  volume->setTag("GoalA");
  volume->transform().setPosition(Vec3(0, 0.5f, 14));
  volume->AddComponent<engine::BoxCollider>()->setTrigger(true);
  body->setVelocity(Vec3(0, 0, 8));  // the ball at z = 10 rolls into the volume
  for (int i = 0; i < 120 && engine::Time::timeScale() > 0.0f; ++i) pitch.Step();
  EXPECT_EQ(BallController::ScoreA, before + 1);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(picture->activeSelf());
  EXPECT_EQ(pitch.eng->settings().GetInt("Menu"), 1);
  EXPECT_EQ(ball->transform().position(), Vec3(0.0f));
  // The first player to run its frame goes home and lowers the flag.
  pitch.Step();
  EXPECT_FALSE(BallController::goal);
  engine::Time::setTimeScale(1.0f);
}
