// The tug of war on the small pitch: the hands reaching for the nearest player,
// the range and the animation a hold needs, the releases, and a person's hold
// command with its meter.
#include <gtest/gtest.h>

#include "ball/ball_controller.h"
#include "duels/tug_of_war.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/ik/biped_ik.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/rigidbody.h"
#include "player/player_animator_events.h"
#include "player/player_controller.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

using namespace football;
using engine::Vec3;

namespace {

class TugOfWarTest : public ::testing::Test, public test::SmallPitch {
 protected:
  // Nobody drives the players but the tests (the computer would run them
  // about); past the first half second.
  void SetUp() override {
    KeepPlayersStill();
    Step(40);
  }
  PlayerController* P(const char* name) { return Get<PlayerController>(name); }
  static TugOfWar* Tug(PlayerController* p) { return p->GetComponent<TugOfWar>(); }
  static engine::BipedSolvers& Hands(PlayerController* p) { return p->GetComponent<engine::BipedIK>()->solvers; }
  // `p` at `at`, facing +z, its body kept there (nothing pushes it aside).
  static void Place(PlayerController* p, Vec3 at) {
    p->Body()->setKinematic(true);
    p->transform().setPosition(at);
    p->transform().setRotation(engine::math::kIdentity);
  }
  // The holder in the hold animation (set the flag, let the state blend in).
  void IntoHold(PlayerController* holder) {
    holder->Locomotion()->SetHoldTugAnimator();
    Step(20);
    ASSERT_TRUE(holder->Locomotion()->inHoldTug());
  }
  void GiveBall(PlayerController* p) {
    BallController::instance->timeToSetOwner = 1.0f;
    BallController::SetOwner(p);
  }
  void Kick(bool down) { input->state().KeyChanged(engine::KeyCode::E, down); }  // player 1's B
};

}  // namespace

TEST_F(TugOfWarTest, AHoldJoinsAnOpponentOnlyInRangeAndInTheHoldAnimation) {
  PlayerController* holder = P("B_1");  // nobody presses his team's kick button: no hold command
  // The person's player: no navigation agent that would keep him 0.6 away.
  PlayerController* target = P("A_2");
  struct Case {
    float distance;
    bool joins;
  } cases[] = {{0.5f, false}, {0.55f, true}, {1.0f, true}, {1.05f, false}, {-0.8f, true}};  // behind him too
  for (const Case& c : cases) {
    Place(holder, {0, 0, -10});
    Place(target, {0, 0, -10 + c.distance});
    holder->Locomotion()->SetHoldTugAnimator();
    Step(1);
    EXPECT_EQ(Tug(holder)->jointPlayer.get(), nullptr) << "the flag alone joins nobody";
    Step(19);
    EXPECT_EQ(Tug(holder)->jointPlayer.get() == target, c.joins) << "at " << c.distance;
    EXPECT_EQ(holder->Locomotion()->JoitedPlayer() == target, c.joins);
    // Out of the hold animation first: a holder still in it takes hold again.
    holder->Locomotion()->ResetHoldTugAnimator();
    Step(20);
    Tug(holder)->RemoveJoint();
    Step(90);  // the stumble of a released target passes
  }
  // A team mate in range and in reach gets the hands, never the hold.
  PlayerController* mate = P("B_2");
  Place(target, {20, 0, 20});
  Place(mate, {0, 0, -9.2f});
  IntoHold(holder);
  EXPECT_EQ(Tug(holder)->jointPlayer.get(), nullptr);
  EXPECT_TRUE(Hands(holder).leftHand.target && Hands(holder).rightHand.target);
}

TEST_F(TugOfWarTest, TheHandsReachForTheNearestPlayerOnHisSide) {
  PlayerController* self = P("B_1");
  PlayerController* other = P("A_1");
  Place(self, {0, 0, -10});
  engine::Transform* chest = Tug(other)->spline.get();
  struct Case {
    Vec3 at;
    bool left, right;
  } cases[] = {{{1.0f, 0, -10}, false, true},
               {{-1.0f, 0, -10}, true, false},
               {{0, 0, -9.0f}, true, true},
               {{0, 0, -8.0f}, false, false}};  // beyond handDistance
  for (const Case& c : cases) {
    Place(other, c.at);
    Step(1);
    EXPECT_EQ(Hands(self).leftHand.target.get() == chest, c.left) << c.at.x << " " << c.at.z;
    EXPECT_EQ(Hands(self).rightHand.target.get() == chest, c.right) << c.at.x << " " << c.at.z;
  }
  // Weights ease toward the goal...
  Place(other, {0, 0, -9.0f});
  Step(30);
  float w = Hands(self).rightHand.IKPositionWeight;
  EXPECT_GT(w, 0.8f);
  EXPECT_LT(w, 1.0f);
  // ...and a ball owner's hands drop.
  GiveBall(self);
  Step(1);
  EXPECT_FALSE(Hands(self).leftHand.target || Hands(self).rightHand.target);
  Step(30);
  EXPECT_LT(Hands(self).rightHand.IKPositionWeight, 0.2f);
}

TEST_F(TugOfWarTest, AHoldEndsOnTheConditionsThatBreakItAndTheHeldPlayerStumbles) {
  PlayerController* holder = P("B_1");
  PlayerController* held = P("A_1");
  enum class Breaker { none, heldTakesBall, heldTrips, holderTakesBall, heldChangesDirection };
  for (Breaker b : {Breaker::none, Breaker::heldTakesBall, Breaker::heldTrips, Breaker::holderTakesBall,
                    Breaker::heldChangesDirection}) {
    Place(holder, {0, 0, -10});
    Place(held, {0, 0, -9.2f});
    IntoHold(holder);
    ASSERT_EQ(Tug(holder)->jointPlayer.get(), held);
    ASSERT_NE(holder->GetComponent<engine::FixedJoint>(), nullptr);
    bool released = true;
    switch (b) {
      case Breaker::none:  // out of the hold animation first, or the holder takes hold again
        holder->Locomotion()->ResetHoldTugAnimator();
        Step(20);
        Tug(holder)->RemoveJoint();
        break;
      case Breaker::heldTakesBall:  // only the holder owning the ball ends a hold
        GiveBall(held);
        released = false;
        break;
      case Breaker::heldTrips: held->Locomotion()->SetTrip(); break;
      case Breaker::holderTakesBall: GiveBall(holder); break;
      case Breaker::heldChangesDirection:
        held->GetComponent<PlayerAnimatorEvents>()->Anim_OnChangeDirectionStart();
        EXPECT_TRUE(held->Locomotion()->inTrip()) << "a held player who turns away trips";
        break;
    }
    Step(5);
    EXPECT_EQ(Tug(holder)->jointPlayer.get() == nullptr, released) << static_cast<int>(b);
    EXPECT_EQ(holder->GetComponent<engine::FixedJoint>() == nullptr, released);
    if (b == Breaker::none || b == Breaker::holderTakesBall) {
      EXPECT_TRUE(held->Locomotion()->inStumble()) << "every release leaves the held player stumbling";
    }
    // Back to the start: ball free, nobody down, no hold.
    holder->Locomotion()->ResetHoldTugAnimator();
    Step(20);
    Tug(holder)->RemoveJoint();
    BallController::UnsetOwner();
    // Away from their feet, or one of them takes it once takes are allowed.
    BallController::instance->transform().setPosition({20.0f, 0.11f, 20.0f});
    held->Locomotion()->ResetTrip();
    Step(240);
    ASSERT_TRUE(held->isOk());
  }
}

TEST_F(TugOfWarTest, APersonHoldsOnTheKickButtonWhileTheMeterFills) {
  PlayerController* holder = P("A_2");  // team A's selected player
  PlayerController* held = P("B_2");
  ASSERT_FALSE(holder->IsIA);
  // He holds seconds away from the ball: the automatic hand-over would give
  // the person another player, so this team selects by hand.
  GameManager::instance->teamRecord1().selectionMode = GameOptionMode::manual;
  SkillVar* meter = PlayerSkillsExtensions::GetSkill_BasicActionOne(holder);
  auto* anim = holder->AnimatorOf();
  const int holdTug = engine::Animator::StringToHash("HoldTug");
  Place(holder, {0, 0, -10});
  Place(held, {0, 0, -9.2f});

  // Letting go while the meter is ready ends the hold.
  Kick(true);
  Step(30);
  EXPECT_EQ(Tug(holder)->jointPlayer.get(), held);
  EXPECT_EQ(meter->mode, SkillVarMode::autoRegen);
  EXPECT_GT(meter->CurrentValue(), 0.0f);
  EXPECT_FALSE(anim->GetBool(holdTug)) << "the flag goes once the hold is on";
  Kick(false);
  Step(1);
  EXPECT_EQ(Tug(holder)->jointPlayer.get(), nullptr);
  EXPECT_EQ(meter->mode, SkillVarMode::autoSubtract);
  EXPECT_FALSE(meter->isToggle());
  Step(4);
  EXPECT_TRUE(held->Locomotion()->inStumble());
  Step(120);

  // Holding on: the meter fills, goes on cooldown when full (cleared at
  // once), and the hold ends at the next check.
  Kick(true);
  int frames = 0;
  while (meter->IsReady() && frames++ < 400) Step(1);
  ASSERT_FALSE(meter->IsReady());
  EXPECT_GT(frames, 100) << "about two and a half seconds to fill";
  EXPECT_EQ(meter->CurrentValue(), 0.0f);
  EXPECT_EQ(meter->mode, SkillVarMode::nothing);
  EXPECT_FALSE(anim->GetBool(holdTug));
  Step(1);
  EXPECT_EQ(Tug(holder)->jointPlayer.get(), nullptr);
  Kick(false);
}

namespace {

class TugOfWarMatch : public ::testing::Test, public test::MatchPitch {
 protected:
  void SetUp() override {
    KeepPlayersStill();
    Step(40);
  }
  PlayerController* P(const char* name) { return Get<PlayerController>(name); }
  static TugOfWar* Tug(PlayerController* p) { return p->GetComponent<TugOfWar>(); }
  static void Face(PlayerController* p, Vec3 at, Vec3 toward) {
    p->transform().setPosition(at);
    p->transform().LookAt(toward);
  }
};

}  // namespace

TEST_F(TugOfWarMatch, APersonHoldsAnOpponentWhoDragsHimAlongAndStumblesWhenLetGo) {
  PlayerController* holder = P("A_9");  // selected at kick-off
  PlayerController* held = P("B_9");
  ASSERT_FALSE(holder->IsIA);
  Face(holder, {0, 0, -20}, {0, 0, 0});
  Face(held, {0, 0, -19.2f}, {0, 0, 0});
  SkillVar* meter = PlayerSkillsExtensions::GetSkill_BasicActionOne(holder);
  input->state().KeyChanged(engine::KeyCode::E, true);
  Step(20);
  ASSERT_EQ(Tug(holder)->jointPlayer.get(), held);
  engine::BipedSolvers& hands = holder->GetComponent<engine::BipedIK>()->solvers;
  // Straight ahead give or take a hair: one hand or both reach his chest.
  engine::IKSolverLimb& hand = hands.rightHand.target ? hands.rightHand : hands.leftHand;
  EXPECT_EQ(hand.target.get(), Tug(held)->spline.get());
  EXPECT_GT(hand.IKPositionWeight, 0.3f);

  // The held player runs off; the holder comes along at the same distance.
  float filled = meter->CurrentValue();
  Vec3 start = holder->transform().position();
  float gap = engine::math::Distance(holder->transform().position(), held->transform().position());
  for (int i = 0; i < 60; ++i) {
    held->speed = 1.0f;
    Step(1);
    float now = engine::math::Distance(holder->transform().position(), held->transform().position());
    // The holder trails by that frame's run.
    ASSERT_NEAR(now, gap, 0.25f) << "frame " << i;
  }
  EXPECT_GT(engine::math::Distance(holder->transform().position(), start), 1.0f);
  EXPECT_GT(meter->CurrentValue(), filled) << "the meter fills while holding";
  ASSERT_EQ(Tug(holder)->jointPlayer.get(), held);

  input->state().KeyChanged(engine::KeyCode::E, false);
  held->speed = 0.0f;
  Step(5);
  EXPECT_EQ(Tug(holder)->jointPlayer.get(), nullptr);
  EXPECT_TRUE(held->Locomotion()->inStumble());
}

TEST_F(TugOfWarMatch, JoinedPlayersDrivenIntoTheBoardsStayOutsideThem) {
  // Two bodies the physics moves (no navigation agent), one holding the other.
  PlayerController* back = P("A_9");
  PlayerController* front = P("A_10");
  front->IsIA = false;
  Step(1);
  const float face = 34.0f + 4.0f - 0.2f;  // the north board's inner face
  Face(back, {0, 0, face - 2.4f}, {0, 0, 50});
  Face(front, {0, 0, face - 1.6f}, {0, 0, 50});
  back->Locomotion()->JointTo(front);
  float deepest = -1.0f;
  for (int i = 0; i < 90; ++i) {
    for (PlayerController* p : {back, front}) p->Body()->setVelocity({0.0f, p->Body()->velocity().y, 8.0f});
    Step(1);
    if (i >= 30)
      for (PlayerController* p : {back, front}) deepest = std::max(deepest, p->transform().position().z + 0.3f - face);
  }
  EXPECT_LT(deepest, 0.02f);
  EXPECT_GT(deepest, -0.05f) << "pressed against the board";
  EXPECT_NEAR(front->transform().position().z - back->transform().position().z, 0.8f, 0.05f) << "still joined";
}
