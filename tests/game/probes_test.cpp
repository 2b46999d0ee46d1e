// Box-cast probes of a player, the per-player side and facing tests, and the
// flattened distances and angles, on real bodies.
#include <gtest/gtest.h>

#include "platform/physics/physics.h"

#include "game_test_support.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "player/utility_extensions.h"

using namespace football;
using engine::Vec3;
using PCE = PlayerControllerExtensions;

namespace {
class ProbesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pitch.Seconds(0.2f);
    a1 = pitch.Get<PlayerController>("A_1");
    a2 = pitch.Get<PlayerController>("A_2");
    b1 = pitch.Get<PlayerController>("B_1");
    b2 = pitch.Get<PlayerController>("B_2");
    // Everybody stands still where the test puts them; the prober a1 faces +z from the origin.
    for (auto* p : {a1, a2, b1, b2}) {
      p->Body()->setKinematic(true);
      p->Agent()->setEnabled(false);
    }
    Place(a1, {0, 0, 0});
    Place(a2, {-15, 0, -15});
    Place(b1, {15, 0, -15});
    Place(b2, {-15, 0, 15});
  }
  // Queries see the poses of the last step: the placed player is taken in at once.
  void Place(PlayerController* p, Vec3 at, float yaw = 0.0f) {
    p->transform().setPosition(at);
    p->transform().setRotation(engine::math::Euler(0, yaw, 0));
    engine::Physics::SyncTransforms();
  }
  test::SmallPitch pitch;
  PlayerController *a1, *a2, *b1, *b2;
};
}  // namespace

TEST_F(ProbesTest, ForwardProbeSkipsWhatOverlapsItsStartBox) {
  PlayerController* hit = nullptr;
  Place(b1, {0, 0, 0.5f});
  EXPECT_FALSE(a1->IsHitForwad(5.0f, hit)) << "0.5 ahead overlaps the box centred 1 ahead";
  EXPECT_EQ(hit, nullptr);
  Place(b1, {0, 0, 3.0f});
  EXPECT_TRUE(a1->IsHitForwad(5.0f, hit));
  EXPECT_EQ(hit, b1);
  // With a team: an opponent ahead answers false but still comes back.
  EXPECT_FALSE(a1->IsHitForwad(5.5f, hit, CampTeam::Team_A));
  EXPECT_EQ(hit, b1);
  EXPECT_TRUE(a1->IsHitForwad(5.5f, hit, CampTeam::Team_B));
  // A player that is not able is not reported by the plain form.
  b1->Locomotion()->SetTrip();
  EXPECT_FALSE(a1->IsHitForwad(5.0f, hit));
  EXPECT_EQ(hit, nullptr);
}

TEST_F(ProbesTest, BetweenProbesLookForwardAndNeverReportTheTarget) {
  // The target mate stands behind; an opponent stands in front within that distance.
  Place(a2, {0, 0, -6});
  Place(b1, {0, 0, 3});
  PlayerController* hit = nullptr;
  EXPECT_TRUE(a1->IsHitBetween(a2, hit)) << "the lane looked at is the one in front";
  EXPECT_EQ(hit, b1);
  EXPECT_TRUE(a1->IsHitBetween(a2->transform().position()));
  // The only player in the lane is the target itself.
  Place(b1, {15, 0, -15});
  Place(a2, {0, 0, 4});
  EXPECT_FALSE(a1->IsHitBetween(a2));
  EXPECT_FALSE(a1->IsHitBetween(a2, hit));
  EXPECT_EQ(hit, a2) << "the scene-object form reports whom it met";
  EXPECT_FALSE(a1->IsHitBetween(a2->transform().position()));
  // Nothing at all in front.
  Place(a2, {-15, 0, -15});
  EXPECT_FALSE(a1->IsHitBetween(b1, hit));
  EXPECT_EQ(hit, nullptr);
}

TEST_F(ProbesTest, FreeLanesTryStraightThenFortyFiveThenNinety) {
  Vec3 free;
  // Only the straight lane is blocked: the point at 45 degrees to the right.
  Place(b1, {0, 0, 3});
  ASSERT_TRUE(a1->GetFreeHitRight(4.0f, free));
  EXPECT_NEAR(free.x, 4.0f * std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(free.z, 4.0f * std::sqrt(0.5f), 1e-3f);
  ASSERT_TRUE(a1->GetFreeHitLeft(4.0f, free));
  EXPECT_NEAR(free.x, -4.0f * std::sqrt(0.5f), 1e-3f);
  // Every heading to the right blocked.
  Place(b2, {2.2f, 0, 2.2f});
  Place(a2, {3, 0, 0});
  EXPECT_FALSE(a1->GetFreeHitRight(4.0f, free));
  EXPECT_EQ(free, Vec3(0.0f));
  EXPECT_TRUE(a1->GetFreeHitLeftOrRight(4.0f, -1.0f, free));
  free = Vec3(1.0f);
  EXPECT_FALSE(a1->GetFreeHitLeftOrRight(4.0f, 0.0f, free));
  EXPECT_EQ(free, Vec3(0.0f));
}

TEST_F(ProbesTest, SideFacingAndDistances) {
  EXPECT_EQ(PCE::LeftRightDir(a1, {3, 0, 1}), 1.0f);
  EXPECT_EQ(PCE::LeftRightDir(a1, {-3, 0, 1}), -1.0f);
  EXPECT_EQ(PCE::LeftRightDir(a1, {0, 0, -5}), 0.0f) << "straight behind";
  EXPECT_TRUE(PCE::IsLookAt(a1, Vec3(0.5f, 0, 4)));
  EXPECT_FALSE(PCE::IsLookAt(a1, Vec3(0, 3, 2))) << "the height counts";
  EXPECT_FALSE(PCE::IsLookAt(a1, Vec3(3, 0, 3)));
  // Raising the second object changes nothing; raising the first does.
  Place(b1, {3, 0, 4});
  float flat = UtilityExtensions::Distance(a1->transform(), b1->transform());
  Place(b1, {3, 2, 4});
  EXPECT_FLOAT_EQ(UtilityExtensions::Distance(a1->transform(), b1->transform()), flat);
  EXPECT_FLOAT_EQ(UtilityExtensions::Distance(a1, b1), 5.0f);
  Place(a1, {0, 2, 0});
  EXPECT_GT(UtilityExtensions::Distance(a1->transform(), b1->transform()), flat);
  EXPECT_FLOAT_EQ(UtilityExtensions::Distance(a1, b1), 5.0f) << "players measure flat";
}

TEST_F(ProbesTest, MinAngleTiesGoToTheFirstListed) {
  Place(a2, {-2, 0, 5});
  Place(b2, {2, 0, 5});  // the same angle to the other side
  Place(b1, {5, 0, 0});
  EXPECT_EQ(UtilityExtensions::MinAngle({b2, a2, b1}, a1, a1->transform().forward()), b2);
  EXPECT_EQ(UtilityExtensions::MinAngle({b1, a2, b2}, a1, a1->transform().forward()), a2);
  EXPECT_THROW(UtilityExtensions::MinAngle({}, a1, Vec3(0, 0, 1)), std::invalid_argument);
}
