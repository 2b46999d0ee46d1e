// The ball a person's player carries: in front of him at a run and at a
// sprint, and a kick at a run flies off ahead of the kicker.
#include <gtest/gtest.h>

#include "ball/ball_controller.h"
#include "control/multi_selection.h"
#include "game_input.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"

using namespace football;
using engine::Vec3;

namespace {

class CarryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pitch.Seconds(0.6f);
    a1 = pitch.Get<PlayerController>("A_1");
    // A free run toward -z: the others leave the pitch.
    for (const char* other : {"A_2", "B_1", "B_2"}) pitch.Get(other)->SetActive(false);
    a1->transform().setRotation(engine::math::Euler(0, 180, 0));
    GameManager::instance->teamRecord1().selectionMode = GameOptionMode::manual;
    GameManager::instance->teamRecord1().MultSelection()->SelectPlayer(a1);
    BallController::instance->timeToSetOwner = 1.0f;
    BallController::SetOwner(a1);
    pitch.Seconds(0.5f);               // settled in front of him
    input.Set("P1_Vertical1", -1.0f);  // down the screen: the way he faces
  }
  // Where the ball sits in the owner's frame: along his forward, and aside.
  void Offset(float& ahead, float& aside) const {
    const engine::Transform& t = a1->transform();
    Vec3 d = BallController::GetPosition() - t.position();
    ahead = engine::math::Dot(d, t.forward());
    aside = engine::math::Dot(d, t.right());
  }
  test::SmallPitch pitch;
  test::GameInput input{*pitch.eng};
  PlayerController* a1 = nullptr;
};

}  // namespace

TEST_F(CarryTest, TheBallStaysInFrontOfItsOwnerAtARunAndAtASprint) {
  for (bool sprint : {false, true}) {
    input.Set("P1_RT", sprint ? 1.0f : 0.0f);
    pitch.Seconds(1.0f);  // up to speed
    float speed = 0.0f;
    for (int i = 0; i < 60; ++i) {
      pitch.Step();
      ASSERT_TRUE(BallController::IsOwner(a1));
      speed = engine::math::Length(a1->Body()->velocity());
      float ahead, aside;
      Offset(ahead, aside);
      EXPECT_NEAR(ahead, 0.65f, 0.15f) << (sprint ? "sprint" : "run") << " at " << speed << " m/s";
      EXPECT_NEAR(aside, 0.0f, 0.1f);
    }
    EXPECT_GT(speed, sprint ? 8.0f : 5.0f);
  }
}

TEST_F(CarryTest, AKickAtARunFliesOffAheadOfTheKicker) {
  pitch.Seconds(1.0f);
  input.Press("P1_B");
  pitch.Step(10);
  input.Release("P1_B");
  for (int i = 0; i < 60 && BallController::IsOwner(a1); ++i) pitch.Step();
  ASSERT_FALSE(BallController::HasOwner());
  pitch.Seconds(0.5f);
  float ahead, aside;
  Offset(ahead, aside);
  EXPECT_GT(ahead, 3.0f) << "well ahead half a second after the kick";
  Vec3 v = BallController::instance->rigidbody->velocity();
  EXPECT_GT(engine::math::Dot(v, a1->transform().forward()), 5.0f);
}

TEST_F(CarryTest, ACarriedBallStaysOnItsOwnersSideOfAWall) {
  // A wall across his run, 3 m ahead: he runs into it with the ball.
  const Vec3 at = a1->transform().position();
  engine::GameObject* wall = pitch.scene->CreateGameObject("Wall");
  wall->transform().setPosition(at + Vec3(0.0f, 1.0f, -3.5f));
  wall->AddComponent<engine::BoxCollider>()->setSize({10.0f, 2.0f, 1.0f});
  const float face = at.z - 3.0f;
  float deepest = 0.0f;
  for (int i = 0; i < 120; ++i) {
    pitch.Step();
    if (!BallController::IsOwner(a1)) break;
    deepest = std::max(deepest, face - (BallController::GetPosition().z - 0.11f));
  }
  EXPECT_LT(a1->transform().position().z - face, 0.5f) << "he reached the wall";
  EXPECT_LT(deepest, 0.02f) << "the ball went into the wall";
}
