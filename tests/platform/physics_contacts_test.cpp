// Contacts: one enter per touch, who hears it, triggers that never push, and
// the layer matrix taking effect for contacts and triggers alike.
#include "physics_fixture.h"

namespace physics_test {
namespace {

class PhysicsContactTest : public PhysicsTest {
 protected:
  // A kinematic ball moved by hand, and a static trigger box at the origin.
  struct Probe {
    GameObject* ball;
    GameObject* volume;
    ContactLog* ballLog;
    ContactLog* volumeLog;
  };
  Probe TriggerScene() {
    Probe p;
    p.volume = Object("Volume", {0.0f, 1.0f, 0.0f});
    Box(p.volume, Vec3(2.0f))->setTrigger(true);
    p.volumeLog = p.volume->AddComponent<ContactLog>();
    p.ball = Object("Ball", {5.0f, 1.0f, 0.0f});
    Body(p.ball)->setKinematic(true);
    Sphere(p.ball, 0.2f);
    p.ballLog = p.ball->AddComponent<ContactLog>();
    return p;
  }
};

TEST_F(PhysicsContactTest, ATriggerEntryIsDeliveredOncePerTouchToBothSides) {
  Probe p = TriggerScene();
  Step(3);
  EXPECT_TRUE(p.volumeLog->triggers.empty());

  p.ball->transform().setPosition({0.5f, 1.0f, 0.0f});
  Step(30);  // staying inside is one touch
  ASSERT_EQ(p.volumeLog->triggers.size(), 1u);
  EXPECT_EQ(p.volumeLog->triggers[0], p.ball->GetComponent<Collider>());
  ASSERT_EQ(p.ballLog->triggers.size(), 1u);
  EXPECT_EQ(p.ballLog->triggers[0], p.volume->GetComponent<Collider>());
  EXPECT_TRUE(p.ballLog->collisions.empty());

  p.ball->transform().setPosition({5.0f, 1.0f, 0.0f});
  Step(2);
  p.ball->transform().setPosition({-0.5f, 1.0f, 0.0f});
  Step(2);
  EXPECT_EQ(p.volumeLog->triggers.size(), 2u);

  // Re-enabling a trigger that still overlaps is a new touch.
  p.volume->GetComponent<Collider>()->setEnabled(false);
  Step();
  p.volume->GetComponent<Collider>()->setEnabled(true);
  Step();
  EXPECT_EQ(p.volumeLog->triggers.size(), 3u);
}

TEST_F(PhysicsContactTest, TriggersNeverPushAndReportToTheTriggersObjectAndTheOtherBodysObject) {
  Ground();
  // A trigger on a child of a falling body: its own object hears, the body's does not.
  GameObject* player = Object("Player", {0.0f, 3.0f, 0.0f});
  Body(player);
  Capsule(player);
  auto* playerLog = player->AddComponent<ContactLog>();
  GameObject* pick = Object("Pick", {0.0f, 3.5f, 0.6f}, player);
  Sphere(pick, 0.4f)->setTrigger(true);
  auto* pickLog = pick->AddComponent<ContactLog>();
  // A static trigger the body falls through on its way down, and a ball lying in front.
  GameObject* volume = Object("Volume", {0.0f, 1.5f, 0.0f});
  Box(volume, {4.0f, 0.2f, 4.0f})->setTrigger(true);
  GameObject* ball = Object("Ball", {0.0f, 0.11f, 0.6f});
  Body(ball, 0.45f);
  Sphere(ball, 0.11f);
  auto* ballLog = ball->AddComponent<ContactLog>();

  Step(80);
  // The body passed the trigger volume and landed.
  EXPECT_NEAR(player->transform().position().y, 0.0f, 0.02f);
  // The capsule met the volume: the player's object heard it. The pick-up
  // trigger met the volume too (trigger against trigger, one of them on a
  // body) and the ball: its own object heard both.
  ASSERT_EQ(playerLog->triggers.size(), 1u);
  EXPECT_EQ(playerLog->triggers[0], volume->GetComponent<Collider>());
  ASSERT_EQ(pickLog->triggers.size(), 2u);
  EXPECT_EQ(pickLog->triggers[0], volume->GetComponent<Collider>());
  EXPECT_EQ(pickLog->triggers[1], ball->GetComponent<Collider>());
  ASSERT_EQ(ballLog->triggers.size(), 1u);
  EXPECT_EQ(ballLog->triggers[0], pick->GetComponent<Collider>());
  // The trigger pushed nothing: the ball still lies where it was.
  EXPECT_NEAR(ball->transform().position().z, 0.6f, 1e-3f);
  EXPECT_NEAR(ball->transform().position().y, 0.11f, 0.01f);
}

TEST_F(PhysicsContactTest, ATriggerTouchBeginsWithinACentimetreForEveryPairOfShapes) {
  // A static trigger and a kinematic body beside it along x, their surfaces
  // `gap` apart: 5 mm is a touch, 2 cm is not (two boxes touch where they
  // overlap, as Bullet finds them).
  enum Kind { kSphere, kCapsule, kBox };
  auto shape = [&](GameObject* g, Kind k) -> Collider* {
    if (k == kSphere) return Sphere(g, 0.4f);
    if (k == kBox) return Box(g, Vec3(0.8f));
    CapsuleCollider* c = Capsule(g);
    c->setCenter(Vec3(0.0f));
    return c;
  };
  auto across = [](Kind k) { return k == kCapsule ? 0.3f : 0.4f; };  // half width along x
  int row = 0;
  for (Kind trigger : {kSphere, kCapsule, kBox})
    for (Kind other : {kSphere, kCapsule, kBox})
      for (float gap : {-0.05f, 0.005f, 0.02f}) {
        if (trigger == kBox && other == kBox && gap > 0.0f) continue;
        SCOPED_TRACE(testing::Message() << "trigger " << trigger << " other " << other << " gap " << gap);
        const float z = 3.0f * static_cast<float>(row++);
        GameObject* volume = Object("Volume", {0.0f, 2.0f, z});
        shape(volume, trigger)->setTrigger(true);
        auto* log = volume->AddComponent<ContactLog>();
        GameObject* body = Object("Body", {across(trigger) + across(other) + gap, 2.0f, z});
        Body(body)->setKinematic(true);
        shape(body, other);
        Step(2);
        EXPECT_EQ(log->triggers.size(), gap < 0.01f ? 1u : 0u);
        // Moved 1.5 cm away and back: the touch ends and begins again.
        body->transform().setPosition(body->transform().position() + Vec3(0.015f, 0.0f, 0.0f));
        Step();
        body->transform().setPosition(body->transform().position() - Vec3(0.015f, 0.0f, 0.0f));
        Step();
        EXPECT_EQ(log->triggers.size(), gap < 0.0f ? 1u : gap < 0.01f ? 2u : 0u);
      }
}

TEST_F(PhysicsContactTest, ACollisionEnterGoesOnceToBothObjectsWithTheOtherAndTheNormal) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactLog>();
  GameObject* ball = Object("Ball", {0.0f, 1.0f, 0.0f});
  Body(ball);
  Sphere(ball, 0.25f);
  auto* ballLog = ball->AddComponent<ContactLog>();
  auto* quiet = ball->AddComponent<ContactLog>();
  quiet->setEnabled(false);  // disabled components do not hear contacts

  Step(60);
  ASSERT_EQ(ballLog->collisions.size(), 1u);
  const Collision& c = ballLog->collisions[0];
  EXPECT_EQ(c.gameObject, ground);
  EXPECT_EQ(c.collider, ground->GetComponent<Collider>());
  EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(c.point.y, 0.0f, 0.02f);
  EXPECT_GT(c.relativeVelocity.y, 2.0f);  // the ground came up at it at about 3.9
  ASSERT_EQ(groundLog->collisions.size(), 1u);
  EXPECT_EQ(groundLog->collisions[0].gameObject, ball);
  EXPECT_NEAR(groundLog->collisions[0].normal.y, -1.0f, 1e-3f);
  EXPECT_TRUE(quiet->collisions.empty());

  // A kinematic body on static ground touches nothing.
  ball->GetComponent<Rigidbody>()->setKinematic(true);
  ball->transform().setPosition({3.0f, 0.2f, 0.0f});
  Step(5);
  EXPECT_EQ(ballLog->collisions.size(), 1u);
}

TEST_F(PhysicsContactTest, IgnoringALayerPairStopsContactsAndTriggersAtOnceAndRestoringBringsThemBack) {
  int players = Layer("ContactPlayer");
  int balls = Layer("ContactBall");
  Ground();
  // A player body standing on a static step of its own.
  GameObject* step = Object("Step", {0.0f, 0.25f, 0.0f});
  step->setLayer(balls);
  Box(step, {2.0f, 0.5f, 2.0f});
  GameObject* player = Object("Player", {0.0f, 0.5f, 0.0f});
  player->setLayer(players);
  Body(player, 70.0f)->setFreezeRotation(true);
  Capsule(player);
  auto* playerLog = player->AddComponent<ContactLog>();
  // A kinematic ball resting inside a trigger volume.
  GameObject* volume = Object("Volume", {6.0f, 1.0f, 0.0f});
  volume->setLayer(players);
  Box(volume, Vec3(2.0f))->setTrigger(true);
  auto* volumeLog = volume->AddComponent<ContactLog>();
  GameObject* ball = Object("Ball", {6.0f, 1.0f, 0.0f});
  ball->setLayer(balls);
  Body(ball)->setKinematic(true);
  Sphere(ball, 0.2f);

  Step(10);
  EXPECT_EQ(playerLog->collisions.size(), 1u);  // stands on the step
  EXPECT_EQ(volumeLog->triggers.size(), 1u);
  EXPECT_NEAR(player->transform().position().y, 0.5f, 0.02f);

  Physics::IgnoreLayerCollision(players, balls);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(balls, players));
  Step(25);  // the player sinks through the step onto the ground
  EXPECT_LT(player->transform().position().y, 0.3f);
  EXPECT_EQ(volumeLog->triggers.size(), 1u);
  EXPECT_EQ(playerLog->collisions.size(), 2u);  // the ground, layer Default

  // Restored while still overlapping: both pairs start touching anew.
  Physics::IgnoreLayerCollision(players, balls, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(players, balls));
  Step();
  EXPECT_EQ(volumeLog->triggers.size(), 2u);
  EXPECT_EQ(playerLog->collisions.size(), 3u);
  EXPECT_EQ(playerLog->collisions.back().gameObject, step);
}

TEST_F(PhysicsContactTest, AnIgnoreSetByAHandlerHoldsForTheRestOfTheStep) {
  // The first entry switches the pair off; the second, in the same step, is dropped.
  int a = Layer("HandlerA");
  int b = Layer("HandlerB");
  class Ignorer : public Component {
   public:
    int a = 0, b = 0, heard = 0;
    void OnTriggerEnter(Collider*) override {
      ++heard;
      Physics::IgnoreLayerCollision(a, b);
    }
  };
  GameObject* volume = Object("Volume", {0.0f, 1.0f, 0.0f});
  volume->setLayer(a);
  Box(volume, Vec3(4.0f))->setTrigger(true);
  auto* ignorer = volume->AddComponent<Ignorer>();
  ignorer->a = a;
  ignorer->b = b;
  for (float x : {-1.0f, 1.0f}) {
    GameObject* g = Object("Ball", {x, 1.0f, 0.0f});
    g->setLayer(b);
    Body(g)->setKinematic(true);
    Sphere(g, 0.2f);
  }
  Step(3);
  EXPECT_EQ(ignorer->heard, 1);
}

}  // namespace
}  // namespace physics_test
