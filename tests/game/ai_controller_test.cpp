// The computer controller on the full match scene: its speeds against a
// person's, the choice of behaviour, passes to a waiting mate, tackles on a
// take, shooting spots and its subscriptions.
#include <gtest/gtest.h>

#include <functional>

#include "ai/ai_controller.h"
#include "ai/soccer_ai_generic.h"
#include "ai/soccer_ai_generic_extensions.h"
#include "ai/soccer_ai_with_ball.h"
#include "ball/ball_controller.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "player/player_animator_events.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "player/utility_extensions.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

using namespace football;
using engine::Vec3;

namespace {

// Puts players of a simulated match into set positions, hands one of them the ball, advances the
// scene frame by frame and reads back what their computer controllers made of it. The fixture
// first runs 40 frames, then each test places players, gives or frees the ball and steps again,
// because controllers choose their behaviour during a step and not at the moment of placing. Ball
// ownership and team selection sit in shared instances, so a test with several cases has to undo
// one case before the next. The last test builds its own small pitch, since it has to destroy the
// ball.
class AIControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { match.Step(40); }  // past the ball's first half second
  PlayerController* P(const char* name) { return match.P(name); }
  static AIController* AI(PlayerController* p) { return p->GetComponent<AIController>(); }
  static void Place(PlayerController* p, Vec3 at, Vec3 lookAt) { test::MatchScene::Place(p, at, lookAt); }
  // Returns void because ASSERT_TRUE needs it; a failure is recorded and leaves this helper only,
  // so the calling test carries on.
  static void Give(PlayerController* p) {
    test::MatchScene::Give(p);
    ASSERT_TRUE(BallController::IsOwner(p));
  }
  // Flat speed over one second, after two seconds to get going.
  float SteadySpeed(PlayerController* p, const std::function<void()>& eachFrame) {
    // These 120 frames are thrown away so that the acceleration does not pull the average down.
    // The callback runs before every step, which lets a caller renew inputs that must hold for the
    // whole measurement.
    for (int i = 0; i < 120; ++i) {
      eachFrame();
      match.Step();
    }
    Vec3 a = p->transform().position();
    for (int i = 0; i < 60; ++i) {
      eachFrame();
      match.Step();
    }
    Vec3 d = p->transform().position() - a;
    // Sixty frames are one second, so the distance covered is already the speed. It is the
    // straight line from start to end without height: a player who curves reads slower than he
    // ran.
    return std::sqrt(d.x * d.x + d.z * d.z);
  }
  test::FirstRulesMatchScene match;
};

}  // namespace

TEST_F(AIControllerTest, AComputerPlayersRunAndSprintMatchAPersons) {
  PlayerController* person = P("A_5");
  PlayerController* computer = P("B_8");
  match.KeepPlayersStill({computer});
  match.Step();
  struct Case {
    const char* what;
    LocomotionType motion;
    float drive;       // the person's forward drive: the stick, times 10 in the sprint
    float multiplier;  // root motion factor the person's controller sets
  } cases[] = {{"run", LocomotionType::normal, 1.0f, 1.0f}, {"sprint", LocomotionType::soccer, 10.0f, 1.2f}};
  // Filled by the run case and read by the sprint case, so the run has to stay first in the table;
  // with 0 here the sprint comparison would prove nothing.
  float personRun = 0.0f;
  for (const Case& c : cases) {
    Place(person, {-45, 0, -30}, {0, 0, -30});
    // Drive, direction and motion type are written anew before every frame, standing in for a
    // person holding the stick.
    float personSpeed = SteadySpeed(person, [&] {
      person->Locomotion()->motionType = c.motion;
      person->Locomotion()->SetSpeedMultiplies(c.multiplier);
      person->speed = c.drive;
      person->dir = 0.0f;
    });

    Place(computer, {45, 0, 30}, {0, 0, 30});
    match.Step();
    // The target is 90 away, while three measured seconds at sprint speed cover less than 30, so
    // he cannot arrive and slow down during the measurement.
    AI(computer)->GoToPosition({-45, 0, 30});
    // Set after the order, on the state selected at that moment, and only once: unlike the person,
    // the computer has to keep its motion type by itself.
    AI(computer)->SelectedAIState->motionType = c.motion;
    float computerSpeed = SteadySpeed(computer, [] {});

    EXPECT_NEAR(computerSpeed, personSpeed, 0.1f * personSpeed) << c.what;
    if (c.motion == LocomotionType::normal) {
      EXPECT_NEAR(personSpeed, 6.0f, 0.3f);
      personRun = personSpeed;
    } else {
      EXPECT_NEAR(personSpeed, 9.6f, 0.5f);
      // With a run of 6.0 the bar is 8.4, which a computer stuck at running speed cannot reach.
      EXPECT_GT(computerSpeed, 1.4f * personRun) << "a sprint is well above a run";
    }
  }
}

TEST_F(AIControllerTest, TheBehaviourFollowsTheBallAndTheSelection) {
  PlayerController* carrier = P("A_6");
  AI(carrier)->distanceToPass = 7.0f;
  Give(carrier);
  match.Step();
  AIController* ai = AI(carrier);
  EXPECT_EQ(ai->SelectedAIState, ai->AIWithBall.get()) << "with the ball first";
  SoccerAIwithBall* withBall = SoccerAIGenericExtensions::ToWithBall(ai->SelectedAIState);
  EXPECT_FLOAT_EQ(withBall->checkDistanceToPass, 7.0f) << "the tuning is handed on every frame";
  EXPECT_FLOAT_EQ(withBall->checkDistanceToDrible, ai->distanceToDrible);

  PlayerController* mate = P("A_7");
  EXPECT_EQ(AI(mate)->SelectedAIState, AI(mate)->AIUnselected.get());
  PlayerController* presser = GameManager::instance->GetSelectedPlayer(CampTeam::Team_B);
  ASSERT_NE(presser, nullptr);
  EXPECT_EQ(AI(presser)->SelectedAIState, AI(presser)->AISelected.get());

  // The checked downcasts.
  EXPECT_EQ(SoccerAIGenericExtensions::ToWithBall(nullptr), nullptr);
  EXPECT_NE(SoccerAIGenericExtensions::ToSelected(AI(presser)->AISelected.get()), nullptr);
  // A state of another kind throws instead of giving null, so these casts cannot be used to ask
  // which kind a state is.
  EXPECT_THROW(SoccerAIGenericExtensions::ToUnSelected(ai->AIWithBall.get()), std::bad_cast);
  EXPECT_THROW(SoccerAIGenericExtensions::ToSelected(ai->AIUnselected.get()), std::bad_cast);

  // Enabling again always starts off the ball.
  ai->setEnabled(false);
  // No step follows, so the check sees what enabling itself selects, before a frame can choose
  // again.
  ai->setEnabled(true);
  EXPECT_EQ(ai->SelectedAIState, ai->AIUnselected.get());
}

TEST_F(AIControllerTest, APassIsPlayedWithTwiceTheDistanceAndTheMateWaitsForItAndTakesIt) {
  PlayerController* passer = P("A_6");
  // The ball leaves at strength / mass 2: the receiver's distance, or 6 for a
  // pass to nobody in particular (strength 12).
  const char* cases[] = {"A_7", nullptr};
  for (const char* name : cases) {
    PlayerController* receiver = name ? P(name) : nullptr;
    Place(passer, {-30, 0, -28}, {0, 0, -28});
    if (receiver) Place(receiver, {-23, 0, -28}, {-30, 0, -28});  // 7 ahead of the passer
    Give(passer);
    // The carrier would choose passes of his own while the skill is ready.
    PlayerSkillsExtensions::GetSkill_BasicPass(passer)->TriggerCooldown();
    match.Step(20);

    bool played = false, waiting = false;
    float ballSpeed = 0.0f, expected = 0.0f;
    PlayerAnimatorEvents* relay = PlayerControllerExtensions::GetAnimatorEvents(passer);
    // The measuring happens inside the event because later frames would change the ball's speed
    // and the waiting flag. The delegate is kept in a variable so that the same one can be removed
    // again.
    auto listener = PlayerAnimatorEvents::EvntAnimatorArgs::Make(this, &played, [&] {
      played = true;
      waiting = receiver && AI(receiver)->waitingToPass;
      // Twice his distance (12 blind) as an impulse on the ball.
      const float mass = BallController::instance->rigidbody->mass();
      // At a distance of 7 the impulse is 14, which gives a ball of mass 2 a speed of 7; the blind
      // pass gives 12 / 2 = 6. The distance is taken now, since the players may have shifted since
      // they were placed.
      expected = (receiver ? 2.0f * UtilityExtensions::Distance(receiver, passer) : 12.0f) / mass;
      Vec3 v = BallController::instance->rigidbody->velocity();
      ballSpeed = std::sqrt(v.x * v.x + v.z * v.z);
    });
    relay->OnPassOk += listener;
    if (receiver)
      ASSERT_TRUE(AI(passer)->TriggerPass(receiver));
    else
      ASSERT_TRUE(passer->Locomotion()->TriggerPass());
    for (int i = 0; i < 90 && !played; ++i) match.Step();
    // The lambda refers to variables of this loop pass, so it has to come off the relay before
    // they go out of scope.
    relay->OnPassOk -= listener;
    ASSERT_TRUE(played) << (name ? name : "none");
    EXPECT_NEAR(ballSpeed, expected, 0.05f) << (name ? name : "none");
    EXPECT_EQ(AI(passer)->AiToPass.get(), nullptr) << "cleared after every pass";
    if (!receiver) continue;
    EXPECT_NEAR(UtilityExtensions::Distance(receiver, passer), 7.0f, 1.5f) << "the mate stood about where he was put";

    EXPECT_TRUE(waiting) << "the receiver waits from the moment the ball leaves";
    for (int i = 0; i < 180 && !BallController::IsOwner(receiver); ++i) match.Step();
    ASSERT_TRUE(BallController::IsOwner(receiver));
    EXPECT_FALSE(AI(receiver)->waitingToPass);
    // Ownership changes first; the behaviour is checked after one more frame, in which the
    // controller can react to it.
    match.Step();
    EXPECT_EQ(AI(receiver)->SelectedAIState, AI(receiver)->AIWithBall.get());
  }
}

TEST_F(AIControllerTest, TakingTheBallFromANearOwnerPlaysTheTackle) {
  PlayerController* taker = P("A_6");
  PlayerController* owner = P("B_6");
  struct Case {
    float distance;  // from the owner; < 0: a loose ball
    // 2.5 and 2.6 enclose the limit from both sides, and the nearer value still counts as a
    // tackle.
    bool tackle;
  } cases[] = {{2.5f, true}, {2.6f, false}, {-1.0f, false}};
  for (const Case& c : cases) {
    Place(taker, {-20, 0, -28}, {0, 0, -28});
    match.Step();
    if (c.distance >= 0.0f) {
      Place(owner, {-20.0f + c.distance, 0, -28}, {-30, 0, -28});
      Give(owner);
    } else {
      BallController::UnsetOwner();
    }
    engine::Animator* anim = taker->AnimatorOf();
    // Clears a trigger left from earlier, so that the one read below can only come from this take.
    // No step may come between the take and the check, or the animator could already have used it
    // up.
    anim->ResetTrigger("Entry");
    Give(taker);
    EXPECT_EQ(anim->GetTrigger("Entry"), c.tackle) << c.distance;
    BallController::UnsetOwner();
    // Half a second without an owner keeps one case from running into the next.
    match.Step(30);
  }
}

TEST_F(AIControllerTest, AComputerCarrierShootsAsHeEntersAShootingSpotAPersonDoesNot) {
  PlayerController* carrier = P("A_9");
  int kicks = 0;
  float kickedAtX = 0.0f;
  BallController::instance->onSendMyBall +=
      engine::Delegate<void(PlayerController*, BallSend)>::Make(this, &kicks, [&](PlayerController* by, BallSend how) {
        // Other ways of sending the ball, such as a pass, do not count as shots.
        if (how != BallSend::kick) return;
        ++kicks;
        kickedAtX = by->transform().position().x;
      });
  // The spot in front of the right goal, from the scene: where its front edge lies.
  engine::GameObject* spot = match.scene->Find("ShootingSpotRight");
  ASSERT_NE(spot, nullptr);
  // The carrier comes from smaller x, so the edge he meets first is the centre minus half the
  // width: a centre at 40 and a width of 10 would give 35.
  const float frontEdge = spot->transform().position().x - spot->GetComponent<engine::BoxCollider>()->size().x / 2.0f;
  // The person has to go first. The kick count runs on through both rounds, and a shot by the
  // computer would end the person's loop before its first frame.
  for (bool computer : {false, true}) {
    // The opponents stand still; a computer carrier plays for a computer team.
    if (computer)
      match.KeepPlayersStill({}, {CampTeam::Team_B});
    else
      match.KeepPlayersStill();
    Place(carrier, {27, 0, 0}, {52.5f, 0, 0});
    match.Step();
    Give(carrier);
    // Ends at the first shot, when the ball is lost, or after three seconds.
    for (int i = 0; i < 180 && kicks == 0 && BallController::IsOwner(carrier); ++i) {
      if (!computer) {  // a person runs into the spot
        carrier->speed = 1.0f;
        carrier->dir = 0.0f;
      }
      match.Step();
    }
    if (!computer) {
      EXPECT_EQ(kicks, 0) << "only the computer shoots at the spots";
      EXPECT_GT(carrier->transform().position().x, frontEdge + 2.0f) << "well inside the spot";
      BallController::UnsetOwner();
      match.Step(30);
    }
  }
  EXPECT_EQ(kicks, 1);
  // At the running speed of 6 one frame covers 0.1, so the tolerance allows about six frames
  // around the edge.
  EXPECT_NEAR(kickedAtX, frontEdge, 0.6f) << "the shot goes at the edge of the spot";
}

TEST_F(AIControllerTest, EnablingAgainAndAgainKeepsOneSubscriptionPerEvent) {
  PlayerController* p = P("A_6");
  AIController* ai = AI(p);
  PlayerAnimatorEvents* relay = PlayerControllerExtensions::GetAnimatorEvents(p);
  BallController* ball = BallController::instance.get();
  ASSERT_TRUE(ai->enabled());
  // Counted while enabled, so these numbers include this controller's own subscriptions; the drop
  // by exactly one after disabling shows that it holds one on each event checked there.
  const std::size_t passOk = relay->OnPassOk.size(), standup = relay->OnOnStandingupFinish.size();
  const std::size_t owners = ball->onSetMyOwner.size(), removals = ball->onRemoveMyOwner.size();
  ai->setEnabled(false);
  EXPECT_EQ(relay->OnPassOk.size(), passOk - 1);
  EXPECT_EQ(ball->onSetMyOwner.size(), owners - 1);
  // The first round enables a disabled controller; the later ones begin by enabling one that is
  // already on. The step gives any per-frame subscribing its chance to add a duplicate, which
  // would push a count above its starting value.
  for (int i = 0; i < 3; ++i) {
    ai->setEnabled(true);
    ai->setEnabled(false);
    ai->setEnabled(true);
    match.Step();
  }
  EXPECT_EQ(relay->OnPassOk.size(), passOk);
  EXPECT_EQ(relay->OnOnStandingupFinish.size(), standup);
  EXPECT_EQ(ball->onSetMyOwner.size(), owners);
  EXPECT_EQ(ball->onRemoveMyOwner.size(), removals);
}

TEST(AIControllerWithoutBall, TheBallEventsAreSubscribedTheFirstFrameTheBallExists) {
  test::SmallPitch pitch;
  pitch.Step();
  pitch.scene->Destroy(pitch.Get("Ball"));
  pitch.Step();
  ASSERT_FALSE(BallController::isReady());
  AIController* ai = pitch.Get<AIController>("B_1");
  // Switching off and on while there is no ball makes the controller go through enabling without
  // one.
  ai->setEnabled(false);
  ai->setEnabled(true);
  EXPECT_FALSE(PlayerControllerExtensions::GetAnimatorEvents(pitch.Get<PlayerController>("B_1"))->OnPassOk.empty())
      << "the animation events at once";
  pitch.Step(3);
  BallController* ball = pitch.scene->CreateGameObject("NewBall")->AddComponent<BallController>();
  // Creating the ball subscribes nobody by itself; that takes a frame.
  EXPECT_EQ(ball->onSetMyOwner.size(), 0u);
  pitch.Step();
  EXPECT_GE(ball->onSetMyOwner.size(), 1u) << "the ball's events once it is there";
  // The number itself is left open, as the event belongs to the ball and not to one controller;
  // what matters is that further frames do not raise it.
  std::size_t once = ball->onSetMyOwner.size();
  pitch.Step(3);
  EXPECT_EQ(ball->onSetMyOwner.size(), once);
}
