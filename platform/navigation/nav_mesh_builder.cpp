#include "platform/navigation/nav_mesh_builder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// How the mesh is built. Recast counts in cells of `cellSize`.
// Room above and below the surfaces in the bounds, in metres.
constexpr float kBoundsRoom = 1.0f;
// The longest edge along a border, in metres: Recast splits longer ones, so
// that the polygons along the touch lines do not grow long and thin.
constexpr float kMaxEdgeMetres = 12.0f;
// How far a simplified border may stray from the cells' edge, in cells
// (Recast's usual 1.3).
constexpr float kMaxSimplificationCells = 1.3f;
// Regions smaller than this square of cells are dropped (islands too small
// to stand on), those smaller than the second merged into a neighbour, so
// that the ground is a few large regions.
constexpr int kMinRegionCells = 8;
constexpr int kMergeRegionCells = 20;
// Detour's polygons have at most six corners (DT_VERTS_PER_POLYGON).
constexpr int kMaxVertsPerPoly = 6;
// A grid larger than this a side is a mistake in the sizes (a cell of 5 cm
// over a county), refused before Recast allocates it.
constexpr int kMaxGridCells = 4000;
// An obstacle's footprint is grown by this much of a cell (see below).
constexpr float kCarveGrowthCells = 0.75f;

// Owners for Recast's intermediate products.
struct RecastParts {
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* poly = rcAllocPolyMesh();
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(poly);
  }
  bool ok() const { return solid && compact && contours && poly; }
};

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavMeshPtr BuildNavMesh(const std::vector<WalkableQuad>& quads, const NavBuildSettings& s, std::string& error) {
  if (std::none_of(quads.begin(), quads.end(), [](const WalkableQuad& q) { return !q.carve; })) {
    error = "no walkable surface";
    return nullptr;
  }
  rcContext ctx(false);
  RecastParts parts;
  if (!parts.ok()) {
    error = "out of memory";
    return nullptr;
  }

  // The bounds of the walkable surfaces (obstacles only cut them), a metre
  // of room below them and an agent's height and a metre above.
  float bmin[3] = {1e30f, 1e30f, 1e30f};
  float bmax[3] = {-1e30f, -1e30f, -1e30f};
  for (const auto& q : quads) {
    if (q.carve) continue;
    for (const Vec3& c : q.Corners()) {
      for (int i = 0; i < 3; ++i) {
        bmin[i] = std::min(bmin[i], c[i]);
        bmax[i] = std::max(bmax[i], c[i]);
      }
    }
  }
  bmin[1] -= kBoundsRoom;
  bmax[1] += s.agentHeight + kBoundsRoom;

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(kMaxEdgeMetres / cfg.cs);
  cfg.maxSimplificationError = kMaxSimplificationCells;
  cfg.minRegionArea = kMinRegionCells * kMinRegionCells;
  cfg.mergeRegionArea = kMergeRegionCells * kMergeRegionCells;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells) {
    error = "the walkable area is too large for its cell size";
    return nullptr;
  }

  if (!rcCreateHeightfield(&ctx, *parts.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "cannot create the height field";
    return nullptr;
  }
  for (const auto& q : quads) {
    if (q.carve) continue;
    auto c = q.Corners();
    // Recast area 0 is "not walkable": store area + 1 and undo it on the polygons.
    const auto recastArea = static_cast<unsigned char>(q.area + 1);
    if (!rcRasterizeTriangle(&ctx, &c[0].x, &c[1].x, &c[2].x, recastArea, *parts.solid) ||
        !rcRasterizeTriangle(&ctx, &c[0].x, &c[2].x, &c[3].x, recastArea, *parts.solid)) {
      error = "cannot rasterize a walkable surface";
      return nullptr;
    }
  }
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid, *parts.compact)) {
    error = "the mesh build failed";
    return nullptr;
  }
  // Obstacles cut their footprints out, through the whole height; the erosion
  // then keeps the agents' radius from their edges too. A footprint is grown
  // by most of a cell, so that a net thinner than a cell still cuts the cells
  // it crosses (cells count by their centres).
  for (const auto& q : quads) {
    if (!q.carve) continue;
    float verts[12];
    WalkableQuad grown = q;
    grown.halfSize += Vec2(kCarveGrowthCells * cfg.cs);
    auto c = grown.Corners();
    for (int i = 0; i < 4; ++i) rcVcopy(&verts[i * 3], &c[i].x);
    rcMarkConvexPolyArea(&ctx, verts, 4, cfg.bmin[1], cfg.bmax[1], RC_NULL_AREA, *parts.compact);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.compact) ||
      // Watershed regions: monotone partitioning cuts the ground round a hole
      // (a goal's nets) into strips the length of the pitch, and a path
      // search through polygons that long goes the long way round.
      !rcBuildDistanceField(&ctx, *parts.compact) ||
      !rcBuildRegions(&ctx, *parts.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
      !rcBuildContours(&ctx, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.contours) ||
      !rcBuildPolyMesh(&ctx, *parts.contours, cfg.maxVertsPerPoly, *parts.poly)) {
    error = "the mesh build failed";
    return nullptr;
  }
  rcPolyMesh& pm = *parts.poly;
  if (pm.npolys == 0) {
    error = "nothing is left walkable once the agent radius is kept from the edges";
    return nullptr;
  }
  for (int i = 0; i < pm.npolys; ++i) {
    const int area = pm.areas[i] > 0 ? pm.areas[i] - 1 : 0;
    pm.areas[i] = static_cast<unsigned char>(area);
    pm.flags[i] = static_cast<unsigned short>(1u << area);
  }

  dtNavMeshCreateParams params{};
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  // No detail mesh: the surfaces are planar, so the polygons' own heights are exact.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "cannot create the navigation data";
    return nullptr;
  }
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    error = "cannot initialise the navigation mesh";
    return nullptr;
  }
  return mesh;
}

}  // namespace engine
