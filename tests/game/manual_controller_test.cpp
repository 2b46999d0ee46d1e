// The person's player on the small pitch, driven through the game's own input
// names: hand-over of the selection, sprint on stamina, the kick latch, pass
// aiming and passes, action two, and the answers to animation events and to
// owner changes. Frozen time (time scale 0) keeps distances exact where a
// boundary is tested: the per-frame steps still run, nothing moves.
#include <gtest/gtest.h>

#include <initializer_list>

#include "ai/ai_controller.h"
#include "ball/ball_controller.h"
#include "control/manual_controller.h"
#include "control/multi_selection.h"
#include "control/player_indicator.h"
#include "game_input.h"
#include "game_test_support.h"
#include "match/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "player/player_animator_events.h"
#include "player/player_controller.h"
#include "skills/player_skills_extensions.h"
#include "skills/skill_var.h"

using namespace football;
using engine::Vec3;

namespace {

// Each test starts with its own pitch, A_1 selected in manual mode and his ManualController
// enabled, so scripted P1 input reaches him from the first frame. Tests that want the automatic
// hand-over, a free ball or still time set these up themselves.
class ManualTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pitch.Seconds(0.6f);  // on the ground, past the ball's half-second lock
    a1 = pitch.Get<PlayerController>("A_1");
    a2 = pitch.Get<PlayerController>("A_2");
    b1 = pitch.Get<PlayerController>("B_1");
    b2 = pitch.Get<PlayerController>("B_2");
    team().selectionMode = GameOptionMode::manual;  // no hand-over unless a test asks for it
    Select(a1);
    mc = a1->GetComponent<ManualController>();
    ASSERT_TRUE(mc->enabled());
  }
  // The time scale is static state that outlives the fixture, so a test that froze time would
  // otherwise leave the next one frozen too.
  void TearDown() override { engine::Time::setTimeScale(1.0f); }

  TeamManager& team() { return GameManager::instance->teamRecord1(); }
  // The frame run after the selection is what lets the controllers change over; SetUp relies on it
  // when it asserts that the controller is enabled.
  void Select(PlayerController* p) {
    team().MultSelection()->SelectPlayer(p);
    pitch.Step();
  }
  // Stands a player still at an exact spot, out of the physics' reach.
  static void Pin(PlayerController* p, Vec3 at, float yaw = 0.0f) {
    // The body stays kinematic after this call. Nothing here makes it simulated again, so a test
    // that needs him to move must not count on the physics doing it.
    p->Body()->setKinematic(true);
    p->transform().setPosition(at);
    p->transform().setRotation(engine::math::Euler(0, yaw, 0));
  }
  static void GiveBall(PlayerController* p) {
    // Puts the clock past the half second in which a take is refused, so that two hand-overs can
    // follow each other without frames between them.
    BallController::instance->timeToSetOwner = 1.0f;
    BallController::SetOwner(p);
  }
  static void Freeze() { engine::Time::setTimeScale(0.0f); }
  // Players a test has no part for leave the pitch, so that the computer
  // cannot run them into the scene.
  static void Bench(std::initializer_list<PlayerController*> players) {
    for (PlayerController* p : players) p->gameObject()->SetActive(false);
  }
  // Presses (or releases) a button and runs the frame that sees it.
  void Tap(const char* name, float value = 1.0f) {
    // The value stays set after the frame, so one call holds the button down. A full press and
    // release takes two calls and two frames, with 1 and then 0.
    input.Set(name, value);
    pitch.Step();
  }
  static SkillVar& Skill(SkillVar* (*get)(const PlayerController*), PlayerController* p) { return *get(p); }

  test::SmallPitch pitch;
  // Built from the engine inside pitch, so it has to stay declared after it: members are
  // constructed in declaration order.
  test::GameInput input{*pitch.eng};
  PlayerController *a1, *a2, *b1, *b2;
  ManualController* mc = nullptr;
};

}  // namespace

TEST_F(ManualTest, EnablingTwiceOrMoreLeavesOneSubscriptionOfEachHandler) {
  auto* events = a1->GetComponent<PlayerAnimatorEvents>();
  auto& ball = *BallController::instance;
  // Enabled once (by the fixture): the counts to keep.
  const std::size_t pass = events->OnPassOk.size(), trip = events->OnTripingStart.size();
  const std::size_t owner = ball.onSetMyOwner.size(), lost = ball.onRemoveMyOwner.size();
  // Every round disables and enables the controller once. If disabling left a handler behind, its
  // count would be three higher after the loop; if enabling did not add it back, the count would
  // be lower.
  for (int i = 0; i < 3; ++i) {
    a1->IsIA = true;  // the computer takes over: the person's controller lets go
    // The flag alone switches nothing: the controller follows it in the next frame, hence a step
    // after each change.
    pitch.Step();
    ASSERT_FALSE(mc->enabled());
    a1->IsIA = false;
    pitch.Step();
    ASSERT_TRUE(mc->enabled());
  }
  EXPECT_EQ(events->OnPassOk.size(), pass);
  EXPECT_EQ(events->OnTripingStart.size(), trip);
  EXPECT_EQ(ball.onSetMyOwner.size(), owner);
  EXPECT_EQ(ball.onRemoveMyOwner.size(), lost);
  // And the one left answers: a turn's start hands the body to the animation.
  events->Anim_OnTurnDirectionStart();
  EXPECT_TRUE(a1->Body()->isKinematic());
  events->Anim_OnTurnDirectionFinish();
}

TEST_F(ManualTest, StickOneOfTheTeamsControllerDrives) {
  // A1 faces +z like the camera: a stick to the right is a quarter turn to the right.
  Pin(a1, {-5, 0, 0});
  Freeze();
  // The other person's stick goes first, while dir is still zero, so that any leak between the two
  // inputs shows up.
  Tap("P2_Horizontal1");
  EXPECT_FLOAT_EQ(a1->dir, 0.0f) << "the other person's stick";
  Tap("P1_Horizontal1");
  EXPECT_NEAR(a1->dir, engine::math::kPi / 2, 1e-4f);
  EXPECT_NEAR(a1->speed, 0.0f, 1e-5f);
  // The horizontal axis goes back to zero before the vertical one is pushed; both together would
  // be a diagonal, with a dir other than 0.
  Tap("P1_Horizontal1", 0.0f);
  Tap("P1_Vertical1", 1.0f);
  EXPECT_NEAR(a1->dir, 0.0f, 1e-5f);
  EXPECT_NEAR(a1->speed, 1.0f, 1e-5f);
}

// The cases pin down the rule: in automatic mode the timer must be above 1.5, and a player who is
// able and no more than 3.5 from the ball keeps the selection. At z = 6.5 he is exactly 3.5 from
// the ball at z = 10; at z = -5 he is 15 away.
TEST_F(ManualTest, TheAutomaticHandOverWaitsThenGivesTheSelectionToTheMateNearestTheBall) {
  // The ball lies free at (0, 0.11, 10); A2 at (-5, 0, 6) is the nearest mate.
  struct Case {
    const char* what;
    GameOptionMode mode;
    float timer;
    Vec3 at;
    bool tripping;
    bool handsOver;
  } cases[] = {
      {"exactly the wait", GameOptionMode::automatric, 1.5f, {0, 0, -5}, false, false},
      {"past the wait, far from the ball", GameOptionMode::automatric, 1.51f, {0, 0, -5}, false, true},
      {"exactly 3.5 from the ball and able", GameOptionMode::automatric, 2.0f, {0, 0, 6.5f}, false, false},
      {"near the ball but tripping", GameOptionMode::automatric, 2.0f, {0, 0, 6.5f}, true, true},
      {"manual selection", GameOptionMode::manual, 5.0f, {0, 0, -5}, false, false},
  };
  Pin(a2, {-5, 0, 6});
  for (const Case& c : cases) {
    // The timer is cleared and the mode set to manual before the selection, because Select runs a
    // frame of its own, in which the last case's mode could already hand the player over.
    mc->timeToSelect = 0.0f;
    team().selectionMode = GameOptionMode::manual;
    Select(a1);
    team().selectionMode = c.mode;
    Pin(a1, c.at);
    if (c.tripping) a1->Locomotion()->SetTrip();
    Freeze();
    // The ball is put back after the freeze, since frames have run at normal speed since the
    // previous case and may have moved it.
    BallController::instance->transform().setPosition({0, 0.11f, 10});
    // Set last and with time frozen, so that the one frame below sees exactly this value: 1.5 does
    // not grow to just over 1.5 and turn the boundary case round.
    mc->timeToSelect = c.timer;
    a1->speed = 0.5f;
    pitch.Step();
    EXPECT_EQ(GameManager::instance->GetSelectedPlayer(CampTeam::Team_A), c.handsOver ? a2 : a1) << c.what;
    if (c.handsOver) {
      EXPECT_EQ(mc->timeToSelect, 0.0f) << c.what;
      EXPECT_TRUE(a2->IsIA == false && a1->IsIA) << c.what;
    } else {
      // An exact comparison works here because a frozen frame adds zero to the timer.
      EXPECT_EQ(mc->timeToSelect, c.timer) << c.what;
    }
    engine::Time::setTimeScale(1.0f);
    // Clears the trip so that the next case starts with a player who is able again.
    a1->Locomotion()->ResetTrip();
  }
  // In manual mode the timer does not run either.
  Select(a1);
  team().selectionMode = GameOptionMode::manual;
  mc->timeToSelect = 0.25f;
  // Time runs at normal speed here, so a timer that still counted would have moved away from 0.25
  // within these ten frames.
  pitch.Step(10);
  EXPECT_EQ(mc->timeToSelect, 0.25f);
}

TEST_F(ManualTest, TheSprintRunsOnStaminaAndRestartsByItselfWhileHeld) {
  SkillVar& stamina = Skill(PlayerSkillsExtensions::GetSkill_Stamina, a1);
  const float critical = stamina.MaxValue() * stamina.CriticalValue;
  // Half the critical amount puts the start below the threshold, so the first press must be
  // refused and the sprint has to begin later, without a second press.
  stamina.SetCurrentValue(critical * 0.5f);
  Tap("P1_RT");
  EXPECT_EQ(a1->Locomotion()->motionType, LocomotionType::normal) << "below the critical fraction";
  int frames = 0;
  while (a1->Locomotion()->motionType != LocomotionType::soccer && frames++ < 600) pitch.Step();
  ASSERT_EQ(a1->Locomotion()->motionType, LocomotionType::soccer) << "regenerated while held";
  EXPECT_GE(stamina.CurrentValue(), critical - 0.5f);
  EXPECT_FLOAT_EQ(a1->Locomotion()->speedMultply(), 1.2f);
  // The drain is checked one frame after the sprint starts.
  pitch.Step();
  EXPECT_EQ(stamina.mode, SkillVarMode::autoSubtract);
  // Starts the count again, so the draining loop has its own limit of 600 frames. The limits turn
  // a sprint that does not start or end into a failed check instead of an endless loop.
  frames = 0;
  while (a1->Locomotion()->motionType == LocomotionType::soccer && frames++ < 600) pitch.Step();
  EXPECT_LT(stamina.CurrentValue(), 1.0f) << "emptied, the button still held";
  EXPECT_EQ(stamina.mode, SkillVarMode::autoRegen);
  EXPECT_FLOAT_EQ(a1->Locomotion()->speedMultply(), 1.0f);
  // Stopping and starting have different thresholds: a sprint runs until stamina is nearly zero,
  // but begins again only at the critical fraction. Without that gap a held button would switch
  // the sprint on and off every few frames.
  pitch.Step(30);
  EXPECT_EQ(a1->Locomotion()->motionType, LocomotionType::normal) << "no sprint below the critical fraction";
  Tap("P1_RT", 0.0f);
  EXPECT_EQ(a1->Locomotion()->motionType, LocomotionType::normal);
}

TEST_F(ManualTest, ASprintOrAStrafeLetGoDuringAStumbleEndsWithTheButton) {
  struct {
    const char* button;
    LocomotionType held;
  } cases[] = {{"P1_RT", LocomotionType::soccer}, {"P1_LT", LocomotionType::strafe}};
  SkillVar& stamina = Skill(PlayerSkillsExtensions::GetSkill_Stamina, a1);
  ControllerLocomotion* loco = a1->Locomotion();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Tap(c.button);
    ASSERT_EQ(loco->motionType, c.held);
    loco->TriggerStumb();
    // The trigger needs some frames to become a stumble. The counter is shared by both loops, so
    // the wait for the start and for the end together stay within about 600 frames.
    int frames = 0;
    while (!loco->inStumble() && frames++ < 60) pitch.Step();
    ASSERT_TRUE(loco->inStumble());
    Tap(c.button, 0.0f);  // let go while he stumbles
    while (loco->inStumble() && frames++ < 600) pitch.Step();
    // One more frame after the stumble lets the controller act on the button that went up in the
    // meantime.
    pitch.Step();
    EXPECT_EQ(loco->motionType, LocomotionType::normal) << "the button is up";
    EXPECT_NE(stamina.mode, SkillVarMode::autoSubtract) << "no stamina spent with the button up";
  }
}

TEST_F(ManualTest, TheKickShootsOnlyWhenItsChargeWasLatchedWithTheBallAndTheSkillReady) {
  Bench({a2, b1, b2});
  SkillVar& kick = Skill(PlayerSkillsExtensions::GetSkill_BasicKick, a1);
  engine::Animator* anim = a1->AnimatorOf();

  // Pressed without the ball, released with it: no latch, no kick.
  Tap("P1_B");
  GiveBall(a1);
  Tap("P1_B", 0.0f);
  EXPECT_FALSE(anim->GetTrigger("LongKick"));
  EXPECT_TRUE(kick.IsReady());

  // Pressed with the ball while cooling down: latched but not charging; the release resets it.
  kick.TriggerCooldown();
  pitch.Step();
  Tap("P1_B");
  // The toggle is the latch: it is set by a press with the ball even while the skill cools down.
  // The mode tells whether it charges, and here it does not, so the release has nothing to shoot
  // with.
  EXPECT_TRUE(kick.isToggle());
  EXPECT_EQ(kick.mode, SkillVarMode::nothing);
  Tap("P1_B", 0.0f);
  EXPECT_FALSE(anim->GetTrigger("LongKick"));
  EXPECT_FALSE(kick.isToggle());
  EXPECT_EQ(kick.CurrentValue(), 0.0f);

  // Ready: the press charges, the release kicks and starts the cooldown.
  pitch.Seconds(2.5f);
  ASSERT_TRUE(kick.IsReady());
  Tap("P1_B");
  pitch.Step(20);
  EXPECT_GT(kick.CurrentValue(), 0.0f) << "charging while held";
  Tap("P1_B", 0.0f);
  EXPECT_FALSE(kick.IsReady());
  EXPECT_EQ(kick.CurrentValue(), 0.0f);
  EXPECT_EQ(kick.mode, SkillVarMode::nothing);
  // The release only starts the kick; the ball leaves at a later moment of the animation. The loop
  // waits up to 60 frames for it and stops as soon as he no longer owns the ball.
  for (int i = 0; i < 60 && BallController::IsOwner(a1); ++i) pitch.Step();
  EXPECT_FALSE(BallController::HasOwner()) << "the kick's ok moment sends the ball";
  Vec3 v = BallController::instance->rigidbody->velocity();
  // The dot product counts only the speed along his facing, so a ball that went fast but sideways
  // would fail.
  EXPECT_GT(engine::math::Dot(v, a1->transform().forward()), 5.0f);
}

// The two distances form a hysteresis, so a mate near the edge does not make the aim flicker: a
// new aim needs 10.5 or less, and an existing one holds up to 11.5.
TEST_F(ManualTest, PassAimingReachesTenAndAHalfAndLetsGoPastElevenAndAHalf) {
  Pin(a1, {0, 0, 0});
  GiveBall(a1);
  pitch.Step();
  Freeze();
  input.Press("P1_A");
  struct Case {
    float mateAt;
    // The order of the cases matters. 11.5 stays aimed only because 10.5 was aimed just before it,
    // and the last 10.5 takes the aim back after 11.6 dropped it, which the sprint checks below
    // need.
    bool aimed;
  } cases[] = {{10.6f, false}, {10.5f, true}, {11.5f, true}, {11.6f, false}, {10.5f, true}};
  for (const Case& c : cases) {
    Pin(a2, {0, 0, c.mateAt});
    pitch.Step();
    EXPECT_EQ(mc->playerToPass.get(), c.aimed ? a2 : nullptr) << "a mate " << c.mateAt << " ahead";
    EXPECT_EQ(GameManager::instance->Indicator()->gameObject()->activeSelf(), c.aimed) << c.mateAt;
  }
  // Sprinting, the release neither passes nor drops the aim.
  input.Press("P1_RT");
  pitch.Step();
  input.Release("P1_A");
  pitch.Step();
  EXPECT_EQ(mc->playerToPass.get(), a2);
  EXPECT_FALSE(a1->AnimatorOf()->GetTrigger("ShortPass"));
  // A kick press drops it.
  input.Release("P1_RT");
  Tap("P1_B");
  EXPECT_EQ(mc->playerToPass.get(), nullptr);
  EXPECT_FALSE(GameManager::instance->Indicator()->gameObject()->activeSelf());
}

TEST_F(ManualTest, APassGoesToTheAimedMateWithTwiceHisDistanceAndBlindWithTwelve) {
  Bench({b1, b2});
  struct Case {
    // With a mass of 2 the speed is half the impulse. A mate at (4, 0, 3) is 5 away, giving an
    // impulse of 10 and a speed of 5; the mate 15 behind is out of aiming reach, so the blind 12
    // gives a speed of 6.
    Vec3 mate;
    float impulse;  // of the ball, of mass 2
  } cases[] = {{{6, 0, 0}, 12.0f}, {{0, 0, -15}, 12.0f}, {{4, 0, 3}, 10.0f}};
  for (const Case& c : cases) {
    Pin(a1, {0, 0, 0});
    Pin(a2, c.mate, 180.0f);
    GiveBall(a1);
    pitch.Seconds(1.0f);  // the pass skill is ready again
    Tap("P1_A");
    Tap("P1_A", 0.0f);
    // Read right at the release, before the frames below in which the ball goes out.
    bool aimed = mc->playerToPass.get() == a2;
    for (int i = 0; i < 60 && BallController::IsOwner(a1); ++i) pitch.Step();
    ASSERT_FALSE(BallController::IsOwner(a1)) << "mate at " << c.mate.x << ", " << c.mate.z;
    Vec3 v = BallController::instance->rigidbody->velocity();
    // Only the flat speed is compared, leaving out the vertical part; the tolerance covers the
    // frames around the release.
    EXPECT_NEAR(std::hypot(v.x, v.z), c.impulse / 2.0f, 0.35f) << c.mate.x << ", " << c.mate.z;
    if (aimed) {
      Vec3 to = engine::math::Normalized(c.mate);
      EXPECT_GT(engine::math::Dot(engine::math::Normalized(Vec3(v.x, 0, v.z)), to), 0.98f) << "toward the mate";
      EXPECT_TRUE(a2->GetComponent<AIController>()->waitingToPass);
      // Cleared by hand so that the next case cannot pass on a flag left over from this one.
      a2->GetComponent<AIController>()->waitingToPass = false;
    }
    pitch.Seconds(1.0f);
    // Whoever has picked the ball up by now lets go of it, so the next case starts from a free
    // ball.
    BallController::UnsetOwner();
  }
}

TEST_F(ManualTest, WithoutTheBallThePassButtonSlidesWhenActionTwoIsReady) {
  Bench({a2, b1, b2});
  SkillVar& two = Skill(PlayerSkillsExtensions::GetSkill_BasicActionTwo, a1);
  two.TriggerCooldown();
  pitch.Step();
  Tap("P1_A");
  Tap("P1_A", 0.0f);
  EXPECT_FALSE(a1->AnimatorOf()->GetTrigger("ActionTwo")) << "cooling down";
  pitch.Seconds(4.0f);
  ASSERT_TRUE(two.IsReady());
  // The press alone is enough: the slide starts and the cooldown begins in this frame, without
  // waiting for the release as the pass and the kick do.
  Tap("P1_A");
  EXPECT_FALSE(two.IsReady());
  pitch.Step(3);
  EXPECT_TRUE(a1->Locomotion()->inTrack());
  EXPECT_EQ(mc->GetSkillsActionTwo(), &two);
  EXPECT_EQ(mc->GetSkillsActioOne(), PlayerSkillsExtensions::GetSkill_BasicActionOne(a1));
  // The same two getters answer by ownership: without the ball they return the two basic actions,
  // with it the pass and the kick. No frame is run in between, so the answer is worked out at the
  // call.
  GiveBall(a1);
  EXPECT_EQ(mc->GetSkillsActionTwo(), PlayerSkillsExtensions::GetSkill_BasicPass(a1));
  EXPECT_EQ(mc->GetSkillsActioOne(), PlayerSkillsExtensions::GetSkill_BasicKick(a1));
}

TEST_F(ManualTest, TakingTheBallFromAnOwnerWithinReachPlaysTheTackle) {
  struct Case {
    float gap;
    bool tackle;
  } cases[] = {{2.5f, true}, {2.6f, false}};
  for (const Case& c : cases) {
    Pin(a1, {0, 0, 0});
    Pin(b1, {c.gap, 0, 0}, -90.0f);
    Freeze();
    GiveBall(b1);
    // A trigger left set by the first case would make the second one, just out of reach at 2.6,
    // look like a tackle.
    a1->AnimatorOf()->ResetTrigger("Entry");
    GiveBall(a1);
    // Checked without a frame in between: the tackle is answered inside the change of owner
    // itself.
    EXPECT_EQ(a1->AnimatorOf()->GetTrigger("Entry"), c.tackle) << "taken from " << c.gap;
    engine::Time::setTimeScale(1.0f);
  }
}

TEST_F(ManualTest, MovesGoKinematicAtTheirStartAndSimulatedAtTheirFinish) {
  auto* ev = a1->GetComponent<PlayerAnimatorEvents>();
  // The start and finish are called directly through member pointers, so no animation has to play.
  // The trip is paired with the finish of the stand-up, as the player is not back on his feet
  // before that.
  struct Case {
    const char* move;
    void (PlayerAnimatorEvents::*start)();
    void (PlayerAnimatorEvents::*finish)();
  } cases[] = {
      {"change of direction", &PlayerAnimatorEvents::Anim_OnChangeDirectionStart,
       &PlayerAnimatorEvents::Anim_OnChangeDirectionFinish},
      {"turn", &PlayerAnimatorEvents::Anim_OnTurnDirectionStart, &PlayerAnimatorEvents::Anim_OnTurnDirectionFinish},
      {"pass", &PlayerAnimatorEvents::Anim_OnShortPassStart, &PlayerAnimatorEvents::Anim_OnShortPassFinish},
      {"tackle", &PlayerAnimatorEvents::Anim_OnEntryStart, &PlayerAnimatorEvents::Anim_OnEntryFinish},
      {"stumble", &PlayerAnimatorEvents::Anim_OnStumbleStart, &PlayerAnimatorEvents::Anim_OnStumbleFinish},
      {"trip", &PlayerAnimatorEvents::Anim_OnTripStart, &PlayerAnimatorEvents::Anim_OnStandupFinish},
  };
  for (const Case& c : cases) {
    // Given again for each move, because some starts take the ball off him: a change of direction
    // flicks it away.
    GiveBall(a1);
    (ev->*c.start)();
    EXPECT_TRUE(a1->Body()->isKinematic()) << c.move;
    EXPECT_FALSE(a1->FovBallTryger->enabled()) << c.move;
    (ev->*c.finish)();
    EXPECT_FALSE(a1->Body()->isKinematic()) << c.move;
    EXPECT_TRUE(a1->FovBallTryger->enabled()) << c.move;
    BallController::instance->SetBallDesprotectTo();
  }
  // The slide runs simulated from its start.
  a1->SetKinematic();
  // The body was made kinematic just above, so finding it simulated afterwards can only be the
  // work of this event.
  ev->Anim_OnTrackStart();
  EXPECT_FALSE(a1->Body()->isKinematic());
}

TEST_F(ManualTest, AChangeOfDirectionFlicksTheBallAndOpponentsNearItStumbleUnlessHeld) {
  Pin(a1, {0, 0, 0});
  GiveBall(a1);
  pitch.Seconds(0.5f);
  Freeze();
  // Taken as a copy before the event, which sends the ball off; the opponents are then placed by
  // where it was.
  Vec3 ball = BallController::GetPosition();
  // Both opponents stand 2.5 from the ball, on opposite sides and facing it, so the joint that
  // holds b2 is the difference that decides who stumbles.
  Pin(b1, {ball.x + 2.5f, 0, ball.z}, -90.0f);
  Pin(b2, {ball.x - 2.5f, 0, ball.z}, 90.0f);
  b2->Locomotion()->JointTo(a2);  // held in a tug of war
  a1->GetComponent<PlayerAnimatorEvents>()->Anim_OnChangeDirectionStart();
  EXPECT_FALSE(BallController::HasOwner()) << "the ball pops up and back";
  EXPECT_EQ(BallController::instance->protectedTo.get(), a1);
  EXPECT_TRUE(b1->AnimatorOf()->GetTrigger("Stumble")) << "exactly 2.5 from the ball";
  EXPECT_FALSE(b2->AnimatorOf()->GetTrigger("Stumble"));
  b2->Locomotion()->RemoveJoint();
}

TEST_F(ManualTest, TheSlidesOkMomentTripsOpponentsWithinReachOnTheGround) {
  Pin(a1, {0, 0, 0});
  Pin(b1, {1.5f, 0, 0}, -90.0f);
  Pin(b2, {0, 0, 1.6f}, 180.0f);
  Freeze();
  // Calls the moment directly, without a slide or a frame: b1 at 1.5 is just within reach and b2
  // at 1.6 just outside it.
  a1->GetComponent<PlayerAnimatorEvents>()->Anim_OnTrackOk();
  EXPECT_TRUE(b1->Locomotion()->inTrip());
  EXPECT_FALSE(b2->Locomotion()->inTrip());
}

TEST_F(ManualTest, TheCarrierSendsAMateWhoFacesHimInHisLaneOutOfTheWay) {
  Pin(a1, {0, 0, 0});
  Pin(a2, {0, 0, 3}, 180.0f);  // three ahead, facing the carrier
  Bench({b1, b2});
  GiveBall(a1);
  pitch.Step();
  Freeze();  // the mate stays put while he is asked to move
  pitch.Step();
  engine::NavMeshAgent* agent = a2->Agent();
  // A path still being worked out counts as well, since the agent may not have it ready in the
  // frame in which he is sent.
  ASSERT_TRUE(agent->hasPath() || agent->pathPending());
  Vec3 spot{0, 0, 7.5f};  // 4.5 behind the mate
  EXPECT_LT(engine::math::Distance(agent->destination(), spot), 4.6f);
}

TEST_F(ManualTest, AMateInTheLaneWhoFacesAwayIsNotSentAnywhere) {
  Pin(a1, {0, 0, 0});
  // The same place as in the test before, but with yaw 0 instead of 180, so his facing alone
  // decides whether he is asked to move.
  Pin(a2, {0, 0, 3});  // three ahead, his back to the carrier
  Bench({b1, b2});
  GiveBall(a1);
  pitch.Step();
  Freeze();
  pitch.Step(3);
  // The destination is compared with his own spot at z = 3; a mate sent out of the lane would have
  // one well beyond this half metre.
  EXPECT_LT(engine::math::Distance(a2->Agent()->destination(), Vec3{0, 0, 3}), 0.5f) << "he stays where he stands";
}
