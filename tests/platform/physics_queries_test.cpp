// Ray and box casts: first hit, pass-through of what contains the start, layer
// masks, triggers, child colliders, scale and run-time shape changes.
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

}  // namespace
}  // namespace physics_test
