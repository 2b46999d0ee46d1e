// Closest points between a point or segment and a box, against a dense
// brute-force search.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/random.h"
#include "platform/physics/closest_points.h"

using namespace engine;
using engine::physics_detail::SegmentBoxClosest;

namespace {

// Distance from the segment to the box by sampling the segment finely.
float BruteDistance(const Vec3& a, const Vec3& b, const Vec3& half) {
  float best = 1e30f;
  // Both ends are sampled. The longest random segment below is about 14.1, so samples lie at most
  // 0.0007 apart, and equal ends simply repeat one point.
  for (int i = 0; i <= 20000; ++i) {
    Vec3 p = a + (b - a) * (static_cast<float>(i) / 20000.0f);
    // Clamping gives the box's nearest point to p, and p itself when it is inside, which makes the
    // distance 0.
    best = std::min(best, glm::length(p - glm::clamp(p, -half, half)));
  }
  return best;
}

bool Inside(const Vec3& p, const Vec3& half, float slack) {
  return std::fabs(p.x) <= half.x + slack && std::fabs(p.y) <= half.y + slack && std::fabs(p.z) <= half.z + slack;
}

}  // namespace

TEST(ClosestPoints, SegmentsAndPointsAgainstABox) {
  const Vec3 half(1.0f, 0.5f, 2.0f);
  struct Case {
    const char* what;
    Vec3 a, b;
    bool apart;
    float distance;
  };
  // Equal ends stand for a point. The corner case is 1 beyond the box on each axis, hence sqrt(3);
  // the crossing axis is 0.5 beyond in x and z, hence sqrt(0.5). Touching counts as not apart.
  const Case cases[] = {
      {"a point over a face", {0.3f, 2.0f, 0.1f}, {0.3f, 2.0f, 0.1f}, true, 1.5f},
      {"a point off a corner", {2.0f, 1.5f, 3.0f}, {2.0f, 1.5f, 3.0f}, true, std::sqrt(3.0f)},
      {"an upright axis standing over a face", {0.2f, 0.8f, 0.0f}, {0.2f, 2.0f, 0.0f}, true, 0.3f},
      {"a level axis along a face", {-3.0f, 0.9f, 0.5f}, {3.0f, 0.9f, 0.5f}, true, 0.4f},
      {"an axis crossing over an edge", {1.5f, -2.0f, 2.5f}, {1.5f, 2.0f, 2.5f}, true, std::sqrt(0.5f)},
      {"a skew axis past an edge", {2.0f, 1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, true, 0.5f},
      {"an axis through the box", {0.0f, -3.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, false, 0.0f},
      {"a point inside", {0.5f, 0.1f, 1.0f}, {0.5f, 0.1f, 1.0f}, false, 0.0f},
      {"an axis touching a face", {0.0f, 0.5f, 0.0f}, {0.0f, 1.5f, 0.0f}, false, 0.0f},
  };
  for (const Case& c : cases) {
    Vec3 s, q;
    ASSERT_EQ(SegmentBoxClosest(c.a, c.b, half, s, q), c.apart) << c.what;
    if (!c.apart) continue;
    EXPECT_NEAR(glm::length(s - q), c.distance, 1e-5f) << c.what;
    // An axis level with a face has many nearest pairs, so q is checked against the s that was
    // returned, not against a fixed point.
    EXPECT_NEAR(glm::length(q - glm::clamp(s, -half, half)), 0.0f, 1e-5f) << c.what << ": the box point is nearest";
  }

  // Random segments and points about the box: the pair lies on both shapes
  // and is as near as the finest sampling finds.
  Random random(7);
  int apart = 0;
  for (int i = 0; i < 400; ++i) {
    Vec3 a(random.Range(-4.0f, 4.0f), random.Range(-3.0f, 3.0f), random.Range(-5.0f, 5.0f));
    Vec3 b = i % 4 == 0 ? a : Vec3(random.Range(-4.0f, 4.0f), random.Range(-3.0f, 3.0f), random.Range(-5.0f, 5.0f));
    Vec3 s, q;
    if (!SegmentBoxClosest(a, b, half, s, q)) {
      EXPECT_NEAR(BruteDistance(a, b, half), 0.0f, 2e-3f) << "segment " << i;
      continue;
    }
    ++apart;
    EXPECT_TRUE(Inside(q, half, 1e-5f)) << "segment " << i;
    const Vec3 ab = b - a;
    // A zero-length segment takes t = 0, which avoids dividing by zero.
    const float t = glm::dot(ab, ab) > 0.0f ? glm::dot(s - a, ab) / glm::dot(ab, ab) : 0.0f;
    EXPECT_NEAR(glm::length(a + ab * t - s), 0.0f, 1e-4f) << "segment " << i << ": the segment point is on it";
    // Sampling can only overstate the distance, so the answer may be lower by the sampling error,
    // but the next check lets it be higher only by rounding.
    EXPECT_NEAR(glm::length(s - q), BruteDistance(a, b, half), 2e-3f) << "segment " << i;
    EXPECT_LE(glm::length(s - q), BruteDistance(a, b, half) + 1e-5f) << "segment " << i;
  }
  // Keeps the checks above from passing merely because most segments hit the box and were skipped.
  EXPECT_GT(apart, 200);
}
