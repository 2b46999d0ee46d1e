#pragma once
// The mesh polygon nearest a point, as dtNavMeshQuery::findNearestPoly finds
// it, with a small first search for points over the mesh; and, on a mesh lying
// flat at one height, the answer known without a search when the point asked
// about is such an answer moved straight up or down.
#include <DetourNavMesh.h>

#include "platform/core/math.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

struct NearestPoly {
  dtPolyRef ref = 0;  // 0: nothing within the extents
  Vec3 point{0.0f};   // on that polygon
  // Found by the small first search: the polygon lies right under (or over)
  // the point asked about, within climbing height.
  bool over = false;
};

class NearestPolySearch {
 public:
  // Looks at the mesh's polygons once: whether they all lie flat at one height.
  NearestPolySearch(const dtNavMesh& mesh, const dtNavMeshQuery& query);

  NearestPoly Find(const Vec3& p, const float* extents, const dtQueryFilter& filter) const;
  // True when Find(again, extents, filter) is known to answer `first` itself,
  // `first` being Find's answer, with the same extents and filter, for a
  // point at height `fromY`.
  bool Repeats(const NearestPoly& first, float fromY, const Vec3& again, const float* extents) const;

 private:
  bool WithinClimb(dtPolyRef ref, const Vec3& p, const float* onPoly) const;

  const dtNavMesh& mesh_;
  const dtNavMeshQuery& query_;
  bool flat_ = false;  // every vertex at flatY_, every polygon ground, one climb
  float flatY_ = 0.0f;
  float climb_ = 0.0f;
  float bottom_ = 0.0f;  // the lowest of the tiles' bounds
  float top_ = 0.0f;     // and the highest
};

}  // namespace engine
