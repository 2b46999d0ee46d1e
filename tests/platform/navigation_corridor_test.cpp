// Moving a path corridor: the short way for moves inside the first polygon
// must leave the corridor exactly as Detour's own movePosition does.
#include <gtest/gtest.h>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/navigation/corridor_length.h"
#include "platform/navigation/corridor_move.h"
#include "tests/platform/nav_test_mesh.h"

namespace navtest {
namespace {

using namespace engine;

bool SameBits(const float* a, const float* b) { return std::memcmp(a, b, 3 * sizeof(float)) == 0; }

TEST(NavigationCorridorTest, MovesInsideTheFirstPolygonEndAsDetoursOwnMoveDoes) {
  // A flat pitch cut by obstacles into many polygons, and a ramp whose
  // polygons are not flat (the short way must leave those to Detour).
  const std::vector<WalkableQuad> quads = {
      Quad(Vec3(0.0f, 0.5f, 0.0f), Vec2(30.0f, 20.0f)),
      Quad(Vec3(8.0f, 0.5f, 4.0f), Vec2(1.0f, 3.0f), math::kIdentity, true),
      Quad(Vec3(-6.0f, 0.5f, -5.0f), Vec2(4.0f, 0.5f), math::AngleAxis(30.0f, math::kUp), true),
      Quad(Vec3(0.0f, 1.5f, 28.0f), Vec2(6.0f, 8.0f), math::AngleAxis(8.0f, math::kRight)),
  };
  TestMesh m(quads);
  ASSERT_TRUE(m.ok());
  dtNavMeshQuery* query = m.query;
  dtQueryFilter filter;
  const float extents[3] = {2.0f, 4.0f, 2.0f};

  dtPathCorridor detour, ours;
  ASSERT_TRUE(detour.init(256) && ours.init(256));
  Random random(5);
  int shortWays = 0, fallBacks = 0;
  for (int i = 0; i < 4000; ++i) {
    SCOPED_TRACE(i);
    const float start[3] = {random.Range(-29.0f, 29.0f), 1.0f, random.Range(-19.0f, 34.0f)};
    dtPolyRef startRef = 0;
    float onMesh[3];
    if (dtStatusFailed(query->findNearestPoly(start, extents, &filter, &startRef, onMesh)) || !startRef) continue;
    // Half the corridors lead somewhere (a path of several polygons), half
    // stand (one polygon).
    detour.reset(startRef, onMesh);
    if (i % 2 == 0) {
      const float goal[3] = {random.Range(-29.0f, 29.0f), 1.0f, random.Range(-19.0f, 34.0f)};
      dtPolyRef goalRef = 0, path[256];
      float goalOnMesh[3];
      int n = 0;
      if (dtStatusSucceed(query->findNearestPoly(goal, extents, &filter, &goalRef, goalOnMesh)) && goalRef &&
          dtStatusSucceed(query->findPath(startRef, goalRef, onMesh, goalOnMesh, &filter, path, &n, 256)) && n > 0)
        detour.setCorridor(goalOnMesh, path, n);
    }
    ours.reset(startRef, onMesh);
    ours.setCorridor(detour.getTarget(), detour.getPath(), detour.getPathCount());

    // Steps of a frame or so, and now and then none at all.
    const float reach = i % 5 == 0 ? 0.0f : random.Range(0.0f, 0.6f);
    const float target[3] = {onMesh[0] + random.Range(-reach, reach), onMesh[1] + random.Range(-0.2f, 0.2f),
                             onMesh[2] + random.Range(-reach, reach)};
    detour.movePosition(target, query, &filter);
    dtPathCorridor probe;
    ASSERT_TRUE(probe.init(256));
    probe.reset(startRef, onMesh);
    probe.setCorridor(ours.getTarget(), ours.getPath(), ours.getPathCount());
    if (MoveWithinFirstPolygon(probe, target, *m.mesh))
      ++shortWays;
    else
      ++fallBacks;
    MoveCorridor(ours, target, *m.mesh, *query, filter);

    ASSERT_TRUE(SameBits(ours.getPos(), detour.getPos()));
    ASSERT_TRUE(SameBits(ours.getTarget(), detour.getTarget()));
    ASSERT_EQ(ours.getPathCount(), detour.getPathCount());
    for (int k = 0; k < ours.getPathCount(); ++k) ASSERT_EQ(ours.getPath()[k], detour.getPath()[k]);
  }
  // Both ways were taken, the short one most of the time.
  EXPECT_GT(shortWays, 2000);
  EXPECT_GT(fallBacks, 100);
}

TEST(NavigationCorridorTest, LengthsOfCorridorsMeasureAsDetoursStraightPathDoes) {
  const std::vector<WalkableQuad> quads = {
      Quad(Vec3(0.0f, 0.5f, 0.0f), Vec2(30.0f, 20.0f)),
      Quad(Vec3(8.0f, 0.5f, 4.0f), Vec2(1.0f, 3.0f), math::kIdentity, true),
      Quad(Vec3(-6.0f, 0.5f, -5.0f), Vec2(4.0f, 0.5f), math::AngleAxis(30.0f, math::kUp), true),
  };
  TestMesh m(quads);
  ASSERT_TRUE(m.ok());
  dtNavMeshQuery* query = m.query;
  dtQueryFilter filter;
  const float extents[3] = {2.0f, 4.0f, 2.0f};
  const dtNavMesh& nav = *m.mesh;

  dtPathCorridor corridor;
  ASSERT_TRUE(corridor.init(256));
  Random random(7);
  int measured = 0;
  for (int i = 0; i < 20000; ++i) {
    SCOPED_TRACE(i);
    const float at[3] = {random.Range(-31.0f, 31.0f), 1.0f, random.Range(-21.0f, 21.0f)};
    dtPolyRef ref = 0;
    float pos[3];
    if (dtStatusFailed(query->findNearestPoly(at, extents, &filter, &ref, pos)) || !ref) continue;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    ASSERT_TRUE(dtStatusSucceed(nav.getTileAndPolyByRef(ref, &tile, &poly)));
    // The end: somewhere near, on a corner or an edge's middle of the
    // polygon, on the start itself or a hair from it; the start now and then
    // on a corner or just outside the polygon too.
    const float* a = &tile->verts[poly->verts[i % poly->vertCount] * 3];
    const float* b = &tile->verts[poly->verts[(i + 1) % poly->vertCount] * 3];
    float end[3] = {pos[0] + random.Range(-3.0f, 3.0f), pos[1], pos[2] + random.Range(-3.0f, 3.0f)};
    switch (i % 6) {
      case 1: dtVcopy(end, a); break;
      case 2: dtVlerp(end, a, b, 0.5f); break;
      case 3: dtVcopy(end, pos); break;
      case 4:
        end[0] = pos[0] + 1e-5f;
        end[2] = pos[2];
        break;
      default: break;
    }
    if (i % 7 == 0) dtVcopy(pos, b);
    if (i % 11 == 0) pos[0] += 0.01f;
    corridor.reset(ref, pos);
    corridor.setCorridor(end, &ref, 1);
    const float ours = CorridorLength(*query, nav, pos, corridor);
    const float detours = StraightPathLength(*query, pos, corridor);
    ASSERT_EQ(std::memcmp(&ours, &detours, sizeof ours), 0) << ours << " " << detours;
    ++measured;
  }
  EXPECT_GT(measured, 15000);
}

}  // namespace
}  // namespace navtest
