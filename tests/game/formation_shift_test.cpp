// A team's shape moving with the ball: how far a spot moves along and across,
// within its limits and the pitch, toward the ball, and where a supporting
// mate offers the carrier a pass.
#include <gtest/gtest.h>

#include <cmath>

#include "match/formation_shift.h"

using engine::Vec3;
using football::FormationShift;

namespace {
void Shape(FormationShift& s) {
  s.along = 0.5f;
  s.alongBack = 5.0f;
  s.alongForward = 20.0f;
  s.across = 0.4f;
  s.acrossLimit = 8.0f;
  s.inside = {50.0f, 32.0f};
}
}  // namespace

TEST(FormationShiftTest, SpotsMoveWithTheBallWithinTheirLimitsAndThePitch) {
  FormationShift s;
  Shape(s);
  struct Case {
    const char* what;
    Vec3 spot, ball;
    float forward;
    Vec3 expected;
  } cases[] = {
      {"the ball at the centre: on the marker", {-30, 0, 10}, {0, 0, 0}, 1.0f, {-30, 0, 10}},
      {"up the pitch by half the ball's distance", {-30, 0, 10}, {20, 0, 0}, 1.0f, {-20, 0, 10}},
      {"at most 20 forward", {-30, 0, 10}, {50, 0, 0}, 1.0f, {-10, 0, 10}},
      {"at most 5 back", {-30, 0, 10}, {-40, 0, 0}, 1.0f, {-35, 0, 10}},
      {"the other team attacks toward -x", {30, 0, 10}, {-20, 0, 0}, -1.0f, {20, 0, 10}},
      {"across by 0.4 of the ball's distance, at most 8", {-30, 0, 10}, {0, 0, 30}, 1.0f, {-30, 0, 18}},
      {"never off the pitch", {40, 0, 30}, {50, 0, 30}, 1.0f, {50, 0, 32}},
  };
  for (const Case& c : cases) {
    const Vec3 got = s.Shifted(c.spot, c.forward, c.ball, false);
    EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.what;
    EXPECT_NEAR(got.z, c.expected.z, 1e-4f) << c.what;
  }
}

TEST(FormationShiftTest, ATeamComesTowardTheBallByItsShareAndSupportsItsCarrier) {
  FormationShift s;
  Shape(s);
  s.along = s.across = 0.0f;
  s.pullAttacking = 0.25f;
  const Vec3 pulled = s.Shifted({-20, 0, 0}, 1.0f, {0, 0, 20}, true);
  EXPECT_NEAR(pulled.x, -15.0f, 1e-4f);
  EXPECT_NEAR(pulled.z, 5.0f, 1e-4f);
  EXPECT_EQ(s.Shifted({-20, 0, 0}, 1.0f, {0, 0, 20}, false), Vec3(-20, 0, 0)) << "no pull without the ball";

  // A supporting mate stands supportDistance from the carrier, on his own
  // side of him and ahead.
  s.supportDistance = 12.0f;
  s.supportAhead = 1.0f;
  const Vec3 carrier(0, 0, 0);
  const Vec3 support = s.Support(carrier, {0, 0, -20}, 1.0f);
  EXPECT_NEAR(std::hypot(support.x, support.z), 12.0f, 1e-3f);
  EXPECT_LT(support.z, 0.0f) << "his own side";
  EXPECT_GT(support.x, 0.0f) << "ahead of the carrier";
  EXPECT_LT(s.Support(carrier, {0, 0, -20}, -1.0f).x, 0.0f) << "ahead for a team attacking toward -x";
}
