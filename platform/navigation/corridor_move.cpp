#include "platform/navigation/corridor_move.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

// What movePosition does for a target inside the first polygon, step by step:
// - moveAlongSurface tests first whether the target lies inside the start
//   polygon (dtPointInPolygon, across only); then it ends there at once: the
//   result is the target itself and the only polygon visited is the first.
// - Merging a visit of the first polygon alone into the path leaves the path
//   as it is, unless that polygon comes again further along (then the path
//   would be cut there: not taken here).
// - The height is getPolyHeight's on the first polygon: the height of the
//   detail triangle under the point, a[1] + (0 * u + 0 * v) / denom, or of
//   the nearest detail edge, a[1] + 0 * t, which on a polygon whose corners
//   and detail points all stand at one height y is y itself (-0 aside).
// So the corridor ends at (target x, y, target z) with its path and target
// unchanged, which reset + setCorridor write directly.
bool MoveWithinFirstPolygon(dtPathCorridor& corridor, const float* target, const dtNavMesh& mesh) {
  if (!std::isfinite(target[0]) || !std::isfinite(target[1]) || !std::isfinite(target[2])) return false;
  const dtPolyRef first = corridor.getFirstPoly();
  const dtPolyRef* path = corridor.getPath();
  const int count = corridor.getPathCount();
  for (int i = 1; i < count; ++i)
    if (path[i] == first) return false;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh.getTileAndPolyByRef(first, &tile, &poly)) || !tile || !poly ||
      poly->getType() != DT_POLYTYPE_GROUND)
    return false;
  float verts[DT_VERTS_PER_POLYGON * 3];
  const int nv = poly->vertCount;
  for (int i = 0; i < nv; ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
  if (!dtPointInPolygon(target, verts, nv)) return false;
  const float y = verts[1];
  if (y == 0.0f && std::signbit(y)) return false;
  for (int i = 1; i < nv; ++i)
    if (verts[i * 3 + 1] != y) return false;
  const dtPolyDetail& detail = tile->detailMeshes[poly - tile->polys];
  for (unsigned i = 0; i < detail.vertCount; ++i)
    if (tile->detailVerts[(detail.vertBase + i) * 3 + 1] != y) return false;

  // reset moves the position but also cuts the path to the first polygon
  // and puts the target at the position: both are written back.
  const float pos[3] = {target[0], y, target[2]};
  float end[3];
  dtVcopy(end, corridor.getTarget());
  constexpr int kShortPath = 16;
  dtPolyRef shortPath[kShortPath];
  std::vector<dtPolyRef> longPath;
  dtPolyRef* kept = shortPath;
  if (count > kShortPath) {
    longPath.resize(static_cast<std::size_t>(count));
    kept = longPath.data();
  }
  std::copy(path, path + count, kept);
  corridor.reset(first, pos);
  corridor.setCorridor(end, kept, count);
  return true;
}

void MoveCorridor(dtPathCorridor& corridor, const float* target, const dtNavMesh& mesh, dtNavMeshQuery& query,
                  const dtQueryFilter& filter) {
  if (!MoveWithinFirstPolygon(corridor, target, mesh)) corridor.movePosition(target, &query, &filter);
}

}  // namespace engine
