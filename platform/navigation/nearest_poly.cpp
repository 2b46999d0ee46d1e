#include "platform/navigation/nearest_poly.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Half size across of the first, small search for a point's polygon.
constexpr float kOverExtent = 0.25f;

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

NearestPolySearch::NearestPolySearch(const dtNavMesh& mesh, const dtNavMeshQuery& query) : mesh_(mesh), query_(query) {
  bool any = false, flat = true;
  for (int t = 0; t < mesh.getMaxTiles() && flat; ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    const dtMeshHeader& h = *tile->header;
    if (!any) {
      any = true;
      flatY_ = h.vertCount > 0 ? tile->verts[1] : 0.0f;
      climb_ = h.walkableClimb;
      bottom_ = h.bmin[1];
      top_ = h.bmax[1];
    }
    flat = h.walkableClimb == climb_ && h.bmin[1] <= flatY_ && flatY_ <= h.bmax[1];
    bottom_ = std::min(bottom_, h.bmin[1]);
    top_ = std::max(top_, h.bmax[1]);
    for (int i = 0; i < h.vertCount && flat; ++i) flat = tile->verts[i * 3 + 1] == flatY_;
    for (int i = 0; i < h.detailVertCount && flat; ++i) flat = tile->detailVerts[i * 3 + 1] == flatY_;
    for (int i = 0; i < h.polyCount && flat; ++i) flat = tile->polys[i].getType() == DT_POLYTYPE_GROUND;
  }
  // -0 is left out: heights worked out on it come to +0.
  flat_ = any && flat && !(flatY_ == 0.0f && std::signbit(flatY_)) && std::isfinite(flatY_);
}

bool NearestPolySearch::WithinClimb(dtPolyRef ref, const Vec3& p, const float* onPoly) const {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh_.getTileAndPolyByRef(ref, &tile, &poly)) || !tile) return false;
  return std::fabs(p.y - onPoly[1]) <= tile->header->walkableClimb;
}

NearestPoly NearestPolySearch::Find(const Vec3& p, const float* extents, const dtQueryFilter& filter) const {
  NearestPoly out;
  float pt[3];
  // Detour ranks a polygon right under (or over) the point within climbing
  // height first of all, so when a small search finds one, a wide one
  // would find the same: destinations and samples are mostly on the mesh,
  // and a wide search of the pitch costs hundreds of polygons.
  if (extents[0] > kOverExtent || extents[2] > kOverExtent) {
    const float near[3] = {std::min(extents[0], kOverExtent), extents[1], std::min(extents[2], kOverExtent)};
    bool over = false;
    dtPolyRef ref = 0;
    if (dtStatusSucceed(query_.findNearestPoly(&p.x, near, &filter, &ref, pt, &over)) && ref && over &&
        WithinClimb(ref, p, pt)) {
      out.ref = ref;
      out.point = {pt[0], pt[1], pt[2]};
      out.over = true;
      return out;
    }
  }
  dtPolyRef ref = 0;
  if (dtStatusFailed(query_.findNearestPoly(&p.x, extents, &filter, &ref, pt)) || !ref) return out;
  out.ref = ref;
  out.point = {pt[0], pt[1], pt[2]};
  return out;
}

// Why the small search at `again` gives `first` once more. findNearestPoly
// scores each polygon the box touches, in the mesh's tree order, and keeps
// the first of the lowest score. For a point c and a polygon P:
// - whether c lies over P, and P's nearest point to c, depend on c's x and z
//   alone (the inside test and the edge distances are across), its height
//   being P's height there: on a flat mesh flatY itself (y + 0 * t);
// - over P the score is 0 when |c.y - flatY| <= climb, and below it is
//   dx² + dy² + dz², 0 exactly when each square is.
// `first` came from the small search, so it lies over the first point, at
// that point's x and z, and was the first polygon of score 0. `again` has the
// same x and z, so the same polygons lie over it; both boxes reach past the
// mesh's whole height, so after Detour clamps them to the tiles they are one
// box, touching the same polygons in the same order; and the conditions
// below give the same polygons score 0. The first of them, `first`'s own,
// wins again with the same point, over it and within climb.
bool NearestPolySearch::Repeats(const NearestPoly& first, float fromY, const Vec3& again, const float* extents) const {
  if (!flat_ || !first.ref || !first.over || !SameBits(again.x, first.point.x) || !SameBits(again.z, first.point.z))
    return false;
  const float e = extents[1];
  const float dyFrom = fromY - flatY_, dyAgain = again.y - flatY_;
  return std::fabs(dyFrom) <= climb_ && std::fabs(dyAgain) <= climb_ &&
         (dyFrom * dyFrom == 0.0f) == (dyAgain * dyAgain == 0.0f) && fromY - e <= bottom_ && fromY + e >= top_ &&
         again.y - e <= bottom_ && again.y + e >= top_;
}

}  // namespace engine
