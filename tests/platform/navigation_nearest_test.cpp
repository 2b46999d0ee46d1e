// The nearest polygon of a point: an answer known without a search must be
// the one the search gives.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/navigation/nearest_poly.h"
#include "tests/platform/nav_test_mesh.h"

namespace navtest {
namespace {

using namespace engine;

bool Same(const NearestPoly& a, const NearestPoly& b) {
  return a.ref == b.ref && a.over == b.over && std::memcmp(&a.point, &b.point, sizeof a.point) == 0;
}

using Mesh = TestMesh;

TEST(NavigationNearestTest, AnAnswerKnownAgainIsTheOneTheSearchGives) {
  // A flat pitch cut by obstacles into many polygons, as a match has it.
  Mesh m({Quad(Vec3(0.0f), Vec2(30.0f, 20.0f)), Quad(Vec3(8.0f, 0.0f, 4.0f), Vec2(1.0f, 3.0f), math::kIdentity, true),
          Quad(Vec3(-6.0f, 0.0f, -5.0f), Vec2(4.0f, 0.05f), math::AngleAxis(30.0f, math::kUp), true)});
  ASSERT_TRUE(m.mesh);
  const NearestPolySearch search(*m.mesh, *m.query);
  const dtQueryFilter filter;
  const float extents[3] = {25.0f, 10.0f, 25.0f};
  const std::vector<Vec3> corners = m.Corners();
  const float meshY = corners.front().y;
  Random random(11);
  int known = 0, unknown = 0;
  for (int i = 0; i < 20000; ++i) {
    SCOPED_TRACE(i);
    // Anywhere on or off the pitch, or where polygons meet; on the ground,
    // at the mesh's own height, or a little above or below.
    Vec3 from = i % 3 == 0 ? corners[static_cast<std::size_t>(random.Range(0, static_cast<int>(corners.size()) - 1))]
                           : Vec3(random.Range(-34.0f, 34.0f), 0.0f, random.Range(-24.0f, 24.0f));
    const float heights[] = {0.0f, meshY, random.Range(-0.6f, 0.8f)};
    from.y = heights[i % 3];
    const NearestPoly first = search.Find(from, extents, filter);
    for (float y : {0.0f, meshY, random.Range(-0.6f, 0.8f), -0.0f}) {
      const Vec3 again(first.point.x, y, first.point.z);
      if (!search.Repeats(first, from.y, again, extents)) {
        ++unknown;
        continue;
      }
      ++known;
      ASSERT_TRUE(Same(search.Find(again, extents, filter), first)) << from.x << " " << from.z << " " << y;
    }
  }
  EXPECT_GT(known, 20000);
  EXPECT_GT(unknown, 1000);
}

TEST(NavigationNearestTest, NothingIsKnownOnAMeshThatIsNotFlat) {
  Mesh m({Quad(Vec3(0.0f), Vec2(10.0f, 10.0f)),
          Quad(Vec3(0.0f, 1.0f, 18.0f), Vec2(6.0f, 8.0f), math::AngleAxis(8.0f, math::kRight))});
  ASSERT_TRUE(m.mesh);
  const NearestPolySearch search(*m.mesh, *m.query);
  const dtQueryFilter filter;
  const float extents[3] = {25.0f, 10.0f, 25.0f};
  const NearestPoly first = search.Find(Vec3(1.0f, 0.0f, 1.0f), extents, filter);
  ASSERT_TRUE(first.ref && first.over);
  EXPECT_FALSE(search.Repeats(first, 0.0f, Vec3(first.point.x, 0.0f, first.point.z), extents));
}

}  // namespace
}  // namespace navtest
