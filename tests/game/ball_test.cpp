// Owning, protecting and carrying the ball; kicks, passes and goals, on real bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../platform/temp_assets.h"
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
// Puts the ball through ownership, protection, sends and goals on a small pitch with two players a
// side. The ball's owner, last owner, scores and goal flag are read through static members, so the
// tests change them by class calls and then look at the one ball and its body for the result.
// Steps run at 60 to the second, and a take is refused until timeToSetOwner has passed half a
// second. So nearly every test first steps 31 frames, and some write the timer directly to skip
// the wait.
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
    // A kinematic body is not pushed by contacts and a disabled agent does not steer, so a player
    // stays wherever a test puts his transform. Tests that place players by hand need this first.
    pitch.KeepPlayersStill();
    for (auto* p : {a1, a2, b1, b2}) {
      p->Body()->setKinematic(true);
      p->Agent()->setEnabled(false);
    }
  }
  // The handlers read the owner at the moment they are called, so the recorded text also shows
  // whether a subscriber hears of a change before or after it is made.
  void Listen() {
    ball->onSetMyOwner += OnSetOwner::Make(this, &heard, [this](PlayerController* o, PlayerController* l) {
      heard.push_back("set " + Name(o) + " from " + Name(l) + " (owner now " + Name(BallController::GetOwner()) + ")");
    });
    ball->onRemoveMyOwner += OnRemoveOwner::Make(this, &heard, [this](PlayerController* l) {
      heard.push_back("remove " + Name(l) + " (owner now " + Name(BallController::GetOwner()) + ", last " +
                      Name(BallController::GetLastOwner()) + ")");
    });
  }
  // A null player reads as "none", which lets the expected texts cover a free ball and a missing
  // last owner.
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
  // 29 frames are 0.483 s, still inside the lock; the two further frames below make 31, or 0.517
  // s, just past it.
  pitch.Step(29);
  BallController::SetOwner(a1);
  EXPECT_FALSE(BallController::HasOwner()) << "nobody takes the ball in the first half second";
  pitch.Step(2);
  BallController::SetOwner(a1);
  ASSERT_TRUE(BallController::IsOwner(a1));
  // A take sets the timer back to zero, so the same half second also guards the new owner against
  // the next taker.
  EXPECT_FLOAT_EQ(ball->timeToSetOwner, 0.0f);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(ball->GetComponent<engine::Collider>()->isTrigger());
  ball->timeToSetOwner = 0.5f;  // exactly half a second after the take
  BallController::SetOwner(b1);
  EXPECT_TRUE(BallController::IsOwner(a1));
  // The lock opens strictly after half a second: at 0.5 b1 was refused, at 0.51 he takes the ball
  // straight from a1 without a release in between.
  ball->timeToSetOwner = 0.51f;
  BallController::SetOwner(b1);
  EXPECT_TRUE(BallController::IsOwner(b1));
  EXPECT_TRUE(BallController::IsLastOwner(a1));
  BallController::UnsetOwner();
  BallController::UnsetOwner();  // on a free ball: the last owner becomes none
  EXPECT_EQ(BallController::GetLastOwner(), nullptr);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_FALSE(ball->GetComponent<engine::Collider>()->isTrigger());
  // A set is told before the owner changes, so B_1's entry still shows A_1 as owner. A removal is
  // told after the change, so the owner is already none. The take from A_1 sends no removal, and
  // the second release does send one, naming nobody.
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "set A_1 from none (owner now none)",
                       "set B_1 from A_1 (owner now A_1)",
                       "remove B_1 (owner now none, last B_1)",
                       "remove none (owner now none, last none)",
                   }));
  // Tripping or stumbling players cannot take it.
  pitch.Step(31);
  // The 31 frames before this clear the lock, so the refusal can come from the trip alone.
  a2->Locomotion()->SetTrip();
  BallController::SetOwner(a2);
  EXPECT_FALSE(BallController::HasOwner());
}

TEST_F(BallTest, ProtectionBelongsToTheFirstAskerAndLiftsOnceTheBallIsFree) {
  pitch.Step(31);
  BallController::SetOwner(a1);
  ball->SetBallProtectedTo(a1);
  // While a1 holds the protection a second request changes nothing, and b1 cannot lift it either,
  // since the lift must name the protector.
  ball->SetBallProtectedTo(b1);
  EXPECT_EQ(ball->protectedTo.get(), a1);
  ball->SetBallDesprotectTo(b1);
  EXPECT_EQ(ball->protectedTo.get(), a1);
  int players = engine::Layers::NameToLayer("SoccerPlayer");
  int balls = engine::Layers::NameToLayer("SoccerBall");
  // Protection works through two switches: collisions between the whole player and ball layers are
  // ignored, and the pick-up trigger is off. Both must come back when it ends, or no player could
  // touch the ball again.
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(players, balls));
  EXPECT_FALSE(ball->fovTriger->enabled());
  BallController::UnsetOwner();
  // Releasing the ball does not lift the protection itself; the ball's own frame does so when it
  // finds no owner.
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
  // The resting place is 0.65 m along the owner's forward and 0.25 m up from his position. For an
  // owner at the origin facing +z that is (0, 0.25, 0.65).
  Vec3 want = a1->transform().position() + a1->transform().forward() * 0.65f + Vec3(0, 0.25f, 0);
  EXPECT_NEAR(engine::math::Distance(ball->transform().position(), want), 0.0f, 0.01f);
  EXPECT_NEAR(engine::math::Angle(ball->transform().forward(), a1->transform().forward()), 0.0f, 1.0f);
  // Time scale 0: the carried ball and the lock stand still.
  a1->transform().setPosition(a1->transform().position() + Vec3(3, 0, 0));
  float lock = ball->timeToSetOwner;
  Vec3 frozenAt = ball->transform().position();
  // The owner has just been moved 3 m aside, so a ball that still followed him would leave
  // frozenAt. Thirty running frames would also have added half a second to the lock.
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
  // The second lets the ball settle in front of a1 and outlasts the lock, so the refusals below
  // come from the team and the protection, not from the timer.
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
  // b1 first leaves the ball and the protection is lifted while he is away, so the take that
  // follows comes from a fresh touch.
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
  // The pass is an impulse, so the speed it gives depends on the mass: 8 forward and a quarter of
  // that, 2, upward, both divided by the mass. The velocity is read before another step, so
  // gravity has not yet changed it.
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
  // Listening starts after the pass, so anything in the list would come from these two calls on a
  // ball without an owner.
  BallController::SetKick();
  BallController::ChangeDirection();
  EXPECT_TRUE(heard.empty());
}

TEST_F(BallTest, AKickerOrPasserCannotTakeHisOwnBallBackForAWhileAnybodyElseCan) {
  Freeze();
  ball->senderRetakeDelay = 0.4f;
  pitch.Step(31);
  // The unary plus turns each lambda into a plain function pointer, giving both the same type, as
  // the braced list needs.
  for (auto send : {+[] { BallController::SetKick(); }, +[] { BallController::SetPass(10.0f); }}) {
    // Writing 1.0 opens the half-second lock at once, which leaves the sender's own delay as the
    // thing that refuses him.
    ball->timeToSetOwner = 1.0f;
    BallController::SetOwner(a1);
    ASSERT_TRUE(BallController::IsOwner(a1));
    ball->timeToSetOwner = 1.0f;  // the half second since the take is over
    send();
    ball->SetmeOwner(a1);
    EXPECT_FALSE(BallController::HasOwner()) << "the sender, at once";
    pitch.Step(18);  // 0.3 s
    ball->SetmeOwner(a1);
    EXPECT_FALSE(BallController::HasOwner()) << "the sender, 0.3 s later";
    // 18 and 6 frames make 24, which is 0.4 s and equals senderRetakeDelay, so the delay is over
    // when it is reached.
    pitch.Step(6);  // 0.4 s
    ball->SetmeOwner(a1);
    EXPECT_TRUE(BallController::IsOwner(a1)) << "the sender, 0.4 s later";
    ball->timeToSetOwner = 1.0f;
    send();
    ball->SetmeOwner(a2);
    EXPECT_TRUE(BallController::IsOwner(a2)) << "a mate, at once";
    // The turn's flick is no send: the turning player takes it again.
    ball->timeToSetOwner = 1.0f;
    BallController::ChangeDirection();
    ball->SetmeOwner(a2);
    EXPECT_TRUE(BallController::IsOwner(a2));
    BallController::UnsetOwner();
    // Half a second outlasts the 0.4 s that a1 still has to wait after the second send, so the
    // next round starts without it.
    pitch.Step(30);
  }
}

TEST_F(BallTest, ADirectionChangePopsTheBallUpAndBackAndLeavesItFree) {
  Freeze();
  pitch.Step(31);
  BallController::SetOwner(a1);
  pitch.Step();
  BallController::ChangeDirection();
  Vec3 v = body->velocity();
  EXPECT_GT(v.y, 0.0f);
  // a1 faces +z, so a negative z speed carries the ball behind him.
  EXPECT_LT(v.z, 0.0f) << "back past the turning player";
  EXPECT_FALSE(BallController::HasOwner());
}

TEST_F(BallTest, ABallBelowThePitchComesBackAtTheNextStepEvenWhenOwned) {
  Freeze();
  pitch.Step(31);
  // One centimetre under the ground is enough: the ball is put back at about 0.2 m and its
  // downward speed does not take it under again.
  ball->transform().setPosition(Vec3(3, -0.01f, 3));
  body->setVelocity(Vec3(1, -2, 0));
  pitch.Step(2);
  EXPECT_NEAR(ball->transform().position().y, 0.2f, 0.05f);
  BallController::SetOwner(a1);
  ball->transform().setPosition(Vec3(3, -0.01f, 3));
  pitch.Step(2);
  // The bound is looser than for the free ball because an owned ball is also being placed by its
  // owner; what matters is that it is not under the pitch and is still his.
  EXPECT_GE(ball->transform().position().y, 0.0f);
  EXPECT_TRUE(BallController::IsOwner(a1)) << "ownership is not changed";
}

TEST_F(BallTest, AGoalCountsOnceFreezesReleasesTheBallAndAsksForAnAdvert) {
  // Both goals are tried with a free and with a carried ball, since a carried one is kinematic and
  // its collider is a trigger. The last case brings two colliders into the net together, which
  // must still count as one goal.
  struct Case {
    const char* tag;
    bool owned;      // the owner dribbles it in
    bool twoOnBody;  // a second collider on the ball's own object enters with the body
  } cases[] = {
      {"GoalA", false, false}, {"GoalB", false, false}, {"GoalA", true, false},
      {"GoalB", true, false},  {"GoalA", false, true},
  };
  Freeze();
  pitch.Step(31);
  auto* picture = pitch.scene->CreateGameObject("Picture");
  ball->Pasueimage2 = picture;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.owned ? " owned" : " free") + (c.twoOnBody ? ", two colliders" : ""));
    // The scores are static and carry over from case to case, so they are compared with their
    // values before the goal.
    int beforeA = BallController::ScoreA, beforeB = BallController::ScoreB;
    pitch.eng->settings().SetInt("Menu", 0);
    picture->SetActive(false);
    engine::SphereCollider* second = nullptr;
    if (c.twoOnBody) {
      second = ball->gameObject()->AddComponent<engine::SphereCollider>();
      second->setRadius(0.11f);
      second->setTrigger(true);
    }
    // The volume gets its tag and place first and its trigger collider last, so it begins to
    // detect as a finished goal and not at the origin.
    auto* volume = pitch.scene->CreateGameObject("Net");
    volume->setTag(c.tag);
    if (c.owned) {
      BallController::SetOwner(a1);
      ASSERT_TRUE(BallController::IsOwner(a1));
      pitch.Seconds(1.0f);  // carried in front of a1
      volume->transform().setPosition(ball->transform().position());
    } else {
      ball->transform().setPosition(Vec3(0, 0.11f, 10));
      body->setVelocity(Vec3(0, 0, 8));  // rolls into the volume
      volume->transform().setPosition(Vec3(0, 0.5f, 14));
    }
    volume->AddComponent<engine::BoxCollider>()->setTrigger(true);
    // A goal stops time, which ends the loop. The free ball has about 4 m to roll at 8 m/s, some
    // 30 frames, so 120 frames leave ample room and a missed goal ends in failed checks, not an
    // endless loop.
    for (int i = 0; i < 120 && engine::Time::timeScale() > 0.0f; ++i) pitch.Step();
    bool a = std::string(c.tag) == "GoalA";
    EXPECT_EQ(BallController::ScoreA, beforeA + (a ? 1 : 0));
    EXPECT_EQ(BallController::ScoreB, beforeB + (a ? 0 : 1));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(picture->activeSelf());
    EXPECT_EQ(pitch.eng->settings().GetInt("Menu"), 1);
    // An exact comparison works because time is stopped: physics has not moved the ball since it
    // was put on the centre.
    EXPECT_EQ(ball->transform().position(), Vec3(0.0f));
    // The ball restarts free, so that nobody carries it back into the net.
    EXPECT_FALSE(BallController::HasOwner());
    EXPECT_FALSE(body->isKinematic());
    if (c.owned) {
      EXPECT_TRUE(BallController::IsLastOwner(a1));
    }
    // The first player to run its frame goes home and lowers the flag.
    pitch.Step();
    // Frames still run at time scale zero, which is how the flag can be lowered before play
    // continues.
    EXPECT_FALSE(BallController::goal);
    // Continue: play goes on from the centre and nothing more is scored.
    engine::Time::setTimeScale(1.0f);
    pitch.Seconds(1.0f);
    EXPECT_EQ(BallController::ScoreA + BallController::ScoreB, beforeA + beforeB + 1);
    EXPECT_GT(engine::math::Distance(ball->transform().position(), volume->transform().position()), 3.0f)
        << "the ball is back in the net";
    // The net and the extra collider go before the next case, which would otherwise score in the
    // old volume or count two colliders where it wants one.
    pitch.scene->Destroy(volume);
    if (second) pitch.scene->Destroy(second);
    pitch.Step();
  }
}

TEST_F(BallTest, AProtectedFreeBallKeepsItsBodyOnThePitch) {
  // The pick-up trigger goes off; the body's own collider stays solid.
  Freeze();
  pitch.Seconds(1.0f);
  ball->transform().setPosition(Vec3(3, 0.11f, 3));
  body->setVelocity(Vec3(0.0f));
  float lowest = 1.0f;
  for (int i = 0; i < 30; ++i) {
    ball->SetBallProtectedTo(a1);  // lifted by every frame the ball is free: asked again
    EXPECT_FALSE(ball->fovTriger->enabled());
    pitch.Step();
    lowest = std::min(lowest, ball->transform().position().y);
  }
  // The ball's centre rests at about 0.11 m, so a sink of little more than a centimetre already
  // fails.
  EXPECT_GT(lowest, 0.1f) << "the ball sank into the pitch";
  EXPECT_NE(ball->fovTriger.get(), ball->GetComponent<engine::Collider>());
}

TEST_F(BallTest, ADestroyedOwnerOrProtectorLeavesATouchableBall) {
  int players = engine::Layers::NameToLayer("SoccerPlayer");
  int balls = engine::Layers::NameToLayer("SoccerBall");
  Freeze();
  pitch.Step(31);
  // The first round destroys a2 and later uses b1; the second needs b2 and a1, so neither round
  // relies on a player who is already gone.
  for (bool ownerGoes : {true, false}) {
    SCOPED_TRACE(ownerGoes ? "the protecting owner is destroyed" : "the protector alone is destroyed");
    PlayerController* owner = ownerGoes ? a2 : b2;
    PlayerController* protector = ownerGoes ? a2 : a1;
    ball->timeToSetOwner = 1.0f;
    BallController::SetOwner(owner);
    ball->SetBallProtectedTo(protector);
    ASSERT_TRUE(engine::Physics::GetIgnoreLayerCollision(players, balls));
    Listen();
    pitch.scene->Destroy(protector->gameObject());
    pitch.Step(2);
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(players, balls));
    EXPECT_TRUE(ball->fovTriger->enabled());
    EXPECT_EQ(ball->protectedTo.get(), nullptr);
    if (ownerGoes) {
      EXPECT_FALSE(BallController::HasOwner());
      EXPECT_FALSE(body->isKinematic());
      EXPECT_FALSE(ball->GetComponent<engine::Collider>()->isTrigger());
      // The destroyed owner is reported as none, so subscribers are not handed a pointer to a
      // player who no longer exists. They still hear of the removal, once.
      EXPECT_EQ(heard, (std::vector<std::string>{"remove none (owner now none, last none)"}));
      // Anybody may take it again by touch, once the half second since the take is over.
      pitch.Seconds(0.5f);
      Vec3 at = ball->transform().position();
      b1->transform().setPosition(at - Vec3(0, 0, 0.3f));
      b1->transform().setRotation(engine::math::Euler(0, 0, 0));
      pitch.Seconds(0.3f);
      EXPECT_TRUE(BallController::IsOwner(b1));
    } else {
      // Losing a protector who is not the owner ends the protection alone: b2 keeps the ball, and
      // it stays kinematic as a carried ball is.
      EXPECT_TRUE(BallController::IsOwner(b2));
      EXPECT_TRUE(body->isKinematic());
    }
  }
}

TEST_F(BallTest, ASceneLeftInTheMiddleOfAMoveStartsTheNextWithATouchableBall) {
  Freeze();
  pitch.Step(31);
  BallController::SetOwner(a1);
  ball->SetBallProtectedTo(a1);
  int players = engine::Layers::NameToLayer("SoccerPlayer");
  int balls = engine::Layers::NameToLayer("SoccerBall");
  ASSERT_TRUE(engine::Physics::GetIgnoreLayerCollision(players, balls));
  engine::Scene& next = pitch.eng->LoadSceneFromPath(FOOTBALL_TEST_DATA "/scenes/small_pitch.json");
  // The ignored layer pair is physics state and not part of a scene's objects, so it has to be
  // cleared on the way into the next scene. It is checked before a frame runs.
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(players, balls));
  // A player put on the new ball takes it by touch.
  pitch.eng->Frame(1.0f / 60.0f);
  // Lookups through pitch must now search the new scene. The fixture's own pointers still belong
  // to the scene that was left, so the taker is fetched and held still by hand instead of through
  // Freeze.
  pitch.scene = &next;
  pitch.Seconds(0.6f);
  auto* taker = pitch.Get<PlayerController>("B_1");
  auto* newBall = pitch.Get<BallController>("Ball");
  taker->Body()->setKinematic(true);
  taker->Agent()->setEnabled(false);
  taker->transform().setRotation(engine::math::Euler(0, 0, 0));
  // The ball's centre lies 0.11 m up, so taking that off puts the player's feet on the ground, 0.3
  // m behind the ball and facing it.
  taker->transform().setPosition(newBall->transform().position() - Vec3(0, 0.11f, 0.3f));
  pitch.Seconds(0.3f);
  EXPECT_TRUE(BallController::IsOwner(taker));
}

TEST(BallLoading, ABallThatCouldNotBeKickedOrCarriedIsRefusedWithItsName) {
  struct Case {
    // These texts are spliced into the ball's component list, beside a child PickUp that has a
    // trigger collider. Naming "Ball" itself as fovTriger makes its one collider the pick-up
    // trigger, which leaves none for the body.
    const char* components;  // of the object "Ball"
    const char* expect;      // "" when it loads
  } cases[] = {
      {R"({"type": "Rigidbody"}, {"type": "SphereCollider"}, {"type": "BallController", "fovTriger": "Ball/PickUp"})",
       ""},
      {R"({"type": "SphereCollider"}, {"type": "BallController", "fovTriger": "Ball/PickUp"})",
       "the ball \"Ball\" has no Rigidbody"},
      {R"({"type": "Rigidbody"}, {"type": "BallController", "fovTriger": "Ball/PickUp"})",
       "the ball \"Ball\" has no collider for its body"},
      {R"({"type": "Rigidbody"}, {"type": "SphereCollider", "isTrigger": true}, {"type": "BallController", "fovTriger": "Ball"})",
       "no collider for its body on its object besides its pick-up trigger"},
      {R"({"type": "Rigidbody"}, {"type": "SphereCollider"},
          {"type": "BallController", "fovTriger": "Ball/PickUp", "iddleOffset": {"forward": 2.5}})",
       "/iddleOffset/forward: expected a distance from -2 to 2 metres, got 2.5"},
      {R"({"type": "Rigidbody"}, {"type": "SphereCollider"},
          {"type": "BallController", "fovTriger": "Ball/PickUp", "runOffset": {"up": -3}})",
       "/runOffset/up: expected a distance from -2 to 2 metres, got -3"},
  };
  engine::test::TempAssets assets("ball_loading_test");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    assets.Write("scenes/OneBall.json", std::string(R"({"layers": ["SoccerBall"], "objects": [
        {"name": "Ball", "layer": "SoccerBall", "components": [)") +
                                            c.components + R"(],
         "children": [{"name": "PickUp", "components": [{"type": "SphereCollider", "isTrigger": true}]}]}]})");
    auto eng = test::MakeEngine(assets.root().string());
    std::string err = engine::test::TempAssets::LoadErrorOf(*eng, "OneBall");
    if (!*c.expect) {
      EXPECT_EQ(err, "");
      continue;
    }
    // A refusal must name the scene file as well as the reason, so that whoever edits the scene
    // can find the faulty object.
    EXPECT_NE(err.find("scenes/OneBall.json"), std::string::npos) << err;
    EXPECT_NE(err.find(c.expect), std::string::npos) << err;
  }
}

// A ball let go inside a player's body is pushed out of it, but never up faster
// than a kick sends it: squeezed out at up to 19 m/s it flew 17 m high, over
// the net above the boards.
TEST_F(BallTest, ABallLetGoInsideAPlayerIsPushedOutButNotHighIntoTheAir) {
  Freeze();
  pitch.Step(31);
  struct Case {
    const char* what;
    // The place is an offset from a1's position, not a point on the pitch.
    Vec3 at, velocity;
  } cases[] = {
      {"inside him, still", {0.0f, 0.25f, 0.0f}, {0, 0, 0}},
      {"inside him, going up fast", {0.0f, 0.6f, 0.0f}, {0, 19, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    body->setVelocity(Vec3(0.0f));
    ball->transform().setPosition(a1->transform().position() + c.at);
    body->setVelocity(c.velocity);
    float highest = 0.0f;
    // 180 frames are 3 s. A ball rising at 19 m/s needs about 2 s to its top under ordinary
    // gravity, so the highest point falls inside the loop.
    for (int i = 0; i < 180; ++i) {
      pitch.Step();
      highest = std::max(highest, ball->transform().position().y);
    }
    EXPECT_LT(highest, 8.0f);
  }
}

// A carried ball follows its owner's frame, and a slide or a fall tips that
// over: the ball stays on the pitch, not under it.
TEST_F(BallTest, ABallCarriedByAnOwnerTippedOverStaysAboveTheGround) {
  Freeze();
  pitch.Step(31);
  BallController::SetOwner(a1);
  ASSERT_TRUE(BallController::IsOwner(a1));
  // Face down, as at the bottom of a dive: his front points into the ground.
  a1->transform().setRotation(engine::math::AngleAxis(80.0f, Vec3(1, 0, 0)));
  // Tipped by 80 degrees, the 0.65 m in front of him points almost straight down, about 0.64 m,
  // far more than the 0.25 m of height can make up. Without a floor the ball would be carried well
  // under the pitch.
  float lowest = 1.0f;
  for (int i = 0; i < 60; ++i) {
    pitch.Step();
    lowest = std::min(lowest, ball->transform().position().y);
  }
  // Just below the ball's radius of 0.11 m, so the ball may touch the ground but not sink into it.
  EXPECT_GE(lowest, 0.1f);
}
