#include "platform/navigation/corridor_length.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

namespace engine {
namespace {

constexpr int kMaxCorners = 32;

// What findStraightPath does for a path of one polygon, step by step:
// - it moves both ends onto the polygon with closestPointOnPolyBoundary,
//   which leaves a point the polygon holds as it is (its inside test is
//   dtPointInPolygon's);
// - the start is the first corner; the end follows it, or replaces it when
//   the two are equal by dtVequal.
// So the corners are (pos) or (pos, end), and the sum StraightPathLength
// makes of them is 0 + |pos - pos| (+ |pos - end|), worked out here the same.
bool LengthWithinOnePolygon(const dtNavMesh& mesh, const float* pos, const dtPathCorridor& corridor, float& length) {
  if (corridor.getPathCount() != 1) return false;
  const float* end = corridor.getTarget();
  const dtPolyRef ref = corridor.getFirstPoly();
  if (!ref || !dtVisfinite(pos) || !dtVisfinite(end)) return false;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly)) || !tile || !poly) return false;
  float verts[DT_VERTS_PER_POLYGON * 3];
  const int nv = poly->vertCount;
  for (int i = 0; i < nv; ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
  if (!dtPointInPolygon(pos, verts, nv) || !dtPointInPolygon(end, verts, nv)) return false;
  length = 0.0f;
  length += dtVdist(pos, pos);
  if (!dtVequal(pos, end)) length += dtVdist(pos, end);
  return true;
}

}  // namespace

float StraightPathLength(const dtNavMeshQuery& query, const float* pos, const dtPathCorridor& corridor) {
  float verts[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef refs[kMaxCorners];
  int n = 0;
  if (dtStatusFailed(query.findStraightPath(pos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                                            verts, flags, refs, &n, kMaxCorners)) ||
      n == 0)
    return dtVdist(pos, corridor.getTarget());
  float length = 0.0f;
  const float* from = pos;
  for (int i = 0; i < n; ++i) {
    length += dtVdist(from, &verts[i * 3]);
    from = &verts[i * 3];
  }
  if (!(flags[n - 1] & DT_STRAIGHTPATH_END)) length += dtVdist(from, corridor.getTarget());
  return length;
}

float CorridorLength(const dtNavMeshQuery& query, const dtNavMesh& mesh, const float* pos,
                     const dtPathCorridor& corridor) {
  float length = 0.0f;
  if (LengthWithinOnePolygon(mesh, pos, corridor, length)) return length;
  return StraightPathLength(query, pos, corridor);
}

}  // namespace engine
