// Ray and box casts: first hit, pass-through of what contains the start, layer
// masks, triggers, child colliders, scale and run-time shape changes.
#include <functional>

#include "physics_fixture.h"

namespace physics_test {
namespace {

class PhysicsQueryTest : public PhysicsTest {};

TEST_F(PhysicsQueryTest, RayPassesThroughTheColliderItStartsInAndReportsWhatLiesBeyond) {
  Ground();
  GameObject* ball = Object("Ball", {0.0f, 1.0f, 0.0f});
  Sphere(ball, 0.5f);

  RaycastHit hit;
  // From inside the sphere: the ground below is the first hit.
  ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 10.0f));
  EXPECT_EQ(hit.gameObject->name(), "Ground");
  EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);

  // From above: the sphere is first.
  ASSERT_TRUE(Physics::Raycast({0.0f, 3.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, hit, 10.0f));
  EXPECT_EQ(hit.gameObject, ball);
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

  // Too short a ray, a zero direction, or a mask without the layers: nothing.
  EXPECT_FALSE(Physics::Raycast({0.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 1.4f));
  EXPECT_FALSE(Physics::Raycast({0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, hit, 10.0f));
  EXPECT_FALSE(Physics::Raycast({0.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 10.0f, 0u));
}

TEST_F(PhysicsQueryTest, QueriesSkipTriggersAndLayersOutsideTheMask) {
  int playerLayer = Layer("QueryPlayer");
  Ground();
  GameObject* trigger = Object("Volume", {0.0f, 1.0f, 0.0f});
  Box(trigger, {2.0f, 1.0f, 2.0f})->setTrigger(true);
  GameObject* player = Object("Player", {0.0f, 2.0f, 0.0f});
  player->setLayer(playerLayer);
  Box(player, {1.0f, 0.2f, 1.0f});

  struct Case {
    std::uint32_t mask;
    const char* expect;
  };
  const Case cases[] = {
      {Layers::kAll, "Player"},
      {Layers::GetMask({"QueryPlayer"}), "Player"},
      {Layers::GetMask({"Default"}), "Ground"},  // the trigger in between is never hit
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 20.0f, c.mask)) << c.expect;
    EXPECT_EQ(hit.gameObject->name(), c.expect);
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::BoxCast({0.0f, 5.0f, 0.0f}, Vec3(0.2f), {0.0f, -1.0f, 0.0f}, hit, math::kIdentity, 20.0f,
                               Layers::GetMask({"Default"})));
  EXPECT_EQ(hit.gameObject->name(), "Ground");
}

TEST_F(PhysicsQueryTest, BoxCastPassesBodiesOverlappingItsStartAndReportsTheOneAhead) {
  int playerLayer = Layer("QueryPlayer");
  Ground();
  auto player = [&](const char* name, float z) {
    GameObject* g = Object(name, {0.0f, 0.0f, z});
    g->setLayer(playerLayer);
    Body(g, 70.0f);
    Capsule(g);
    return g;
  };
  GameObject* prober = player("Prober", 0.0f);
  GameObject* near = player("Near", 0.8f);  // overlaps the probe box at its start
  GameObject* ahead = player("Ahead", 4.0f);
  (void)prober;
  (void)near;
  Step();

  // The probe of a player: half extents 0.5, one unit ahead of the prober.
  std::uint32_t mask = Layers::GetMask({"QueryPlayer"});
  RaycastHit hit;
  ASSERT_TRUE(Physics::BoxCast({0.0f, 0.0f, 1.0f}, Vec3(0.5f), {0.0f, 0.0f, 1.0f}, hit, math::kIdentity, 10.0f, mask));
  EXPECT_EQ(hit.gameObject, ahead);
  EXPECT_EQ(hit.rigidbody, ahead->GetComponent<Rigidbody>());
  EXPECT_NEAR(hit.distance, 4.0f - 0.3f - 1.5f, 0.02f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);

  // Not far enough to reach it.
  EXPECT_FALSE(Physics::BoxCast({0.0f, 0.0f, 1.0f}, Vec3(0.5f), {0.0f, 0.0f, 1.0f}, hit, math::kIdentity, 2.0f, mask));
  // A turned box sweeps where it faces.
  Quat right = math::AngleAxis(90.0f, math::kUp);
  EXPECT_FALSE(Physics::BoxCast({1.0f, 0.0f, 0.0f}, Vec3(0.5f), right * math::kForward, hit, right, 10.0f, mask));
}

TEST_F(PhysicsQueryTest, ChangingACapsuleHeightChangesWhatARayHitsAtOnce) {
  GameObject* player = Object("Player", {0.0f, 0.0f, 0.0f});
  Body(player)->setKinematic(true);
  CapsuleCollider* capsule = Capsule(player);

  RaycastHit hit;
  Vec3 from{0.0f, 1.5f, -3.0f};
  ASSERT_TRUE(Physics::Raycast(from, math::kForward, hit, 10.0f));
  EXPECT_EQ(hit.gameObject, player);
  EXPECT_NEAR(hit.distance, 3.0f - 0.3f, 1e-3f);

  // Airborne: the capsule shrinks to a ball around its centre (0.6 to 1.2 high).
  capsule->setHeight(0.2f);
  EXPECT_FALSE(Physics::Raycast(from, math::kForward, hit, 10.0f));
  ASSERT_TRUE(Physics::Raycast({0.0f, 0.9f, -3.0f}, math::kForward, hit, 10.0f));
  EXPECT_NEAR(hit.distance, 2.7f, 1e-3f);

  capsule->setHeight(1.8f);
  EXPECT_TRUE(Physics::Raycast(from, math::kForward, hit, 10.0f));
  // A disabled collider is gone, and back when enabled.
  capsule->setEnabled(false);
  EXPECT_FALSE(Physics::Raycast(from, math::kForward, hit, 10.0f));
  capsule->setEnabled(true);
  EXPECT_TRUE(Physics::Raycast(from, math::kForward, hit, 10.0f));
}

TEST_F(PhysicsQueryTest, ChildCollidersBelongToTheNearestParentBodyWithTheirOffsetAndScale) {
  GameObject* root = Object("Root", {5.0f, 2.0f, 0.0f});
  Body(root, 1.0f, false);
  GameObject* mid = Object("Mid", {5.0f, 2.0f, 0.0f}, root);
  GameObject* hand = Object("Hand", {5.0f, 2.0f, 2.0f}, mid);
  hand->transform().setLocalScale({2.0f, 1.0f, 1.0f});
  Box(hand, {1.0f, 1.0f, 1.0f});

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.0f, 2.0f, 2.0f}, math::kRight, hit, 20.0f));
  EXPECT_EQ(hit.gameObject, root);  // the body's object, not the child's
  EXPECT_EQ(hit.collider->gameObject(), hand);
  EXPECT_EQ(hit.rigidbody, root->GetComponent<Rigidbody>());
  EXPECT_NEAR(hit.distance, 5.0f - 1.0f, 1e-3f);  // scaled to 2 wide
  EXPECT_EQ(hit.collider->attachedRigidbody(), root->GetComponent<Rigidbody>());

  // Moving the body (a teleport) moves its child collider for the next query.
  root->transform().setPosition({8.0f, 2.0f, 0.0f});
  ASSERT_TRUE(Physics::Raycast({0.0f, 2.0f, 2.0f}, math::kRight, hit, 20.0f));
  EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
}

// The ray walks both of the broadphase's trees, the moving and the resting
// one (where scenery settles after a few steps): the nearest of what lies in
// either is hit, whichever tree it sits in.
TEST_F(PhysicsQueryTest, RaysFindTheNearestHitAmongMovingBodiesAndRestingScenery) {
  GameObject* wallA = Object("WallA", {2.0f, 1.0f, 0.0f});
  Box(wallA, Vec3(0.5f));
  GameObject* bodyA = Object("BodyA", {4.0f, 1.0f, 0.0f});
  Body(bodyA, 1.0f, false);
  Sphere(bodyA, 0.25f);
  GameObject* wallB = Object("WallB", {6.0f, 1.0f, 0.0f});
  Box(wallB, Vec3(0.5f));
  GameObject* bodyB = Object("BodyB", {8.0f, 1.0f, 0.0f});
  Body(bodyB, 1.0f, false);
  Sphere(bodyB, 0.25f);
  Step(5);

  auto first = [&](const Vec3& from, const Vec3& dir) -> std::string {
    RaycastHit hit;
    return Physics::Raycast(from, dir, hit, 20.0f) ? hit.gameObject->name() : "nothing";
  };
  EXPECT_EQ(first({0.0f, 1.0f, 0.0f}, math::kRight), "WallA");
  EXPECT_EQ(first({10.0f, 1.0f, 0.0f}, -math::kRight), "BodyB");
  wallA->GetComponent<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(first({0.0f, 1.0f, 0.0f}, math::kRight), "BodyA");
  bodyA->transform().setPosition({4.0f, 5.0f, 0.0f});
  Physics::SyncTransforms();
  EXPECT_EQ(first({0.0f, 1.0f, 0.0f}, math::kRight), "WallB");
  bodyB->transform().setPosition({5.0f, 1.0f, 0.0f});
  Physics::SyncTransforms();
  EXPECT_EQ(first({0.0f, 1.0f, 0.0f}, math::kRight), "BodyB");
  EXPECT_EQ(first({10.0f, 1.0f, 0.0f}, -math::kRight), "WallB");
  EXPECT_EQ(first({0.0f, 1.0f, 3.0f}, math::kRight), "nothing");
}

// A collider's shape is checked against its scale at every step only when
// the scale changed; moving alone must not hide a later change of its own
// scale or a parent's.
TEST_F(PhysicsQueryTest, ScaleChangedAtRunTimeReshapesCollidersThatKeptMoving) {
  GameObject* body = Object("Body", {0.0f, 2.0f, 0.0f});
  Body(body, 1.0f, false);
  Sphere(body, 0.5f);
  GameObject* holder = Object("Holder", {0.0f, 2.0f, 5.0f});
  GameObject* item = Object("Item", {0.0f, 2.0f, 5.0f}, holder);
  Sphere(item, 0.5f);  // static, alone, under an unscaled parent

  auto distanceTo = [&](float z) {
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({-10.0f, 2.0f, z}, math::kRight, hit, 20.0f));
    return hit.distance;
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    float bodyRadius, itemRadius;
  };
  const Case cases[] = {
      {"moved only", [] {}, 0.5f, 0.5f},
      {"the body's own scale", [&] { body->transform().setLocalScale(Vec3(2.0f)); }, 1.0f, 0.5f},
      {"the item's parent's scale", [&] { holder->transform().setLocalScale(Vec3(3.0f)); }, 1.0f, 1.5f},
      {"both back",
       [&] {
         body->transform().setLocalScale(Vec3(1.0f));
         holder->transform().setLocalScale(Vec3(1.0f));
       },
       0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    // A few steps of motion first, each polled with an unchanged scale.
    for (int i = 0; i < 3; ++i) {
      body->transform().setPosition({0.0f, 2.0f, 0.0f});
      holder->transform().setPosition({0.0f, 2.0f, 5.0f});
      Step();
    }
    c.change();
    Step();
    EXPECT_NEAR(distanceTo(0.0f), 10.0f - c.bodyRadius, 1e-3f) << c.what;
    EXPECT_NEAR(distanceTo(5.0f), 10.0f - c.itemRadius, 1e-3f) << c.what;
  }
}

TEST_F(PhysicsQueryTest, RaysMeetTurnedBoxesSpheresAndCapsulesExactly) {
  // A 2 x 1 x 4 box turned 30 degrees about up and 20 about x, a ball, and a
  // player's capsule (1.8 high, radius 0.3) leaning 30 degrees sideways.
  const Quat turn = math::Euler({20.0f, 30.0f, 0.0f});
  GameObject* box = Object("Box", {5.0f, 2.0f, 0.0f});
  box->transform().setRotation(turn);
  Box(box, {2.0f, 1.0f, 4.0f});
  GameObject* ball = Object("Ball", {-5.0f, 2.0f, 0.0f});
  Sphere(ball, 0.5f);
  const Quat lean = math::Euler({0.0f, 0.0f, 30.0f});
  GameObject* player = Object("Player", {0.0f, 1.0f, 8.0f});
  player->transform().setRotation(lean);
  Capsule(player);
  const Vec3 axis = lean * math::kUp, side = lean * math::kRight;
  const Vec3 middle = Vec3(0.0f, 1.0f, 8.0f) + axis * 0.9f, top = middle + axis * 0.6f;
  const float capHeight = std::sqrt(0.3f * 0.3f - 0.15f * 0.15f);  // 0.15 off the axis

  struct Case {
    const char* what;
    Vec3 from, dir;
    GameObject* expect;
    float distance;
    Vec3 normal;
    float tolerance;
  };
  const Vec3 up = turn * math::kUp, right = turn * math::kRight, fwd = turn * math::kForward;
  const Vec3 c{5.0f, 2.0f, 0.0f};
  // The box's edges are rounded by its margin of 0.04: 0.01 below the top
  // the ray meets the rounding 0.0135 in from the side.
  const float dx = std::sqrt(0.04f * 0.04f - 0.03f * 0.03f);
  const Case cases[] = {
      {"top face", c + up * 3.0f, -up, box, 2.5f, up, 1e-5f},
      {"end face off its centre", c + fwd * 6.0f + right * 0.5f + up * 0.2f, -fwd, box, 4.0f, fwd, 1e-5f},
      {"side face at a slant", c + right * 4.0f, -math::Normalized(right * 3.0f + fwd), box, std::sqrt(10.0f), right,
       1e-5f},
      {"rounded edge", c + right * 3.0f + up * 0.49f, -right, box, 2.04f - dx,
       math::Normalized(right * dx + up * 0.03f), 2e-3f},
      {"ball from the side", {-5.0f, 2.0f, 3.0f}, {0.0f, 0.0f, -1.0f}, ball, 2.5f, {0.0f, 0.0f, 1.0f}, 1e-5f},
      {"ball off its centre", {-5.0f, 2.3f, 3.0f}, {0.0f, 0.0f, -1.0f}, ball, 3.0f - 0.4f, {0.0f, 0.6f, 0.8f}, 1e-5f},
      {"capsule's side", middle + side * 3.0f, -side, player, 2.7f, side, 1e-5f},
      {"capsule's end", middle + axis * 3.0f, -axis, player, 2.1f, axis, 1e-5f},
      {"capsule's end off its axis", top + axis * 3.0f + math::kForward * 0.15f, -axis, player, 3.0f - capHeight,
       math::Normalized(math::kForward * 0.15f + axis * capHeight), 1e-5f},
  };
  for (const Case& k : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(k.from, k.dir, hit, 20.0f)) << k.what;
    EXPECT_EQ(hit.gameObject, k.expect) << k.what;
    EXPECT_NEAR(hit.distance, k.distance, k.tolerance) << k.what;
    EXPECT_NEAR(glm::length(hit.normal - k.normal), 0.0f, k.tolerance * 10.0f) << k.what;
    EXPECT_NEAR(glm::length(hit.point - (k.from + math::Normalized(k.dir) * hit.distance)), 0.0f, 1e-4f) << k.what;
  }
  RaycastHit hit;
  // Past the end, beside it, pointing away: nothing.
  EXPECT_FALSE(Physics::Raycast(c + up * 3.0f, -up, hit, 2.4f));
  EXPECT_FALSE(Physics::Raycast(c + up * 3.0f + right * 1.1f, -up, hit, 20.0f));
  EXPECT_FALSE(Physics::Raycast(c + up * 3.0f, up, hit, 20.0f));
  EXPECT_FALSE(Physics::Raycast({-5.0f, 2.6f, 3.0f}, {0.0f, 0.0f, -1.0f}, hit, 20.0f));
  EXPECT_FALSE(Physics::Raycast(middle + side * 0.31f + axis * 3.0f, -axis, hit, 20.0f));
  EXPECT_FALSE(Physics::Raycast(middle + side * 3.0f, -side, hit, 2.69f));
}

TEST_F(PhysicsQueryTest, QueriesSeeMovesOnceTakenInAndLayerChangesAtOnce) {
  int hidden = Layer("QueryHidden");
  GameObject* wall = Object("Wall", {0.0f, 1.0f, 5.0f});
  Box(wall, {4.0f, 2.0f, 0.2f});
  GameObject* mover = Object("Mover", {10.0f, 1.0f, 3.0f});
  Body(mover, 1.0f, false)->setKinematic(true);
  Sphere(mover, 0.5f);
  Step(1);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, 0.0f}, math::kForward, hit, 20.0f));
  EXPECT_EQ(hit.gameObject, wall);
  // A move shows once the world takes it in: at the next step, or when asked
  // to; queries in between see the poses of the last step.
  mover->transform().setPosition({0.0f, 1.0f, 3.0f});
  ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, 0.0f}, math::kForward, hit, 20.0f));
  EXPECT_EQ(hit.gameObject, wall) << "not yet taken in";
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, 0.0f}, math::kForward, hit, 20.0f));
  EXPECT_EQ(hit.gameObject, mover);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
  // A layer shows in the very next query.
  mover->setLayer(hidden);
  ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, 0.0f}, math::kForward, hit, 20.0f, ~Layers::GetMask({"QueryHidden"})));
  EXPECT_EQ(hit.gameObject, wall);
  wall->transform().setPosition({0.0f, 1.0f, 8.0f});  // static colliders move too, at the next step
  Step(1);
  ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, 0.0f}, math::kForward, hit, 20.0f, ~Layers::GetMask({"QueryHidden"})));
  EXPECT_NEAR(hit.distance, 7.9f, 1e-5f);
  EXPECT_TRUE(Physics::BoxCast({0.0f, 1.0f, 0.0f}, Vec3(0.2f), math::kForward, hit, math::kIdentity, 20.0f));
  EXPECT_EQ(hit.gameObject, mover);
}

}  // namespace
}  // namespace physics_test
