/*
 * Turns the measures of a pitch into a grid of line coverage, one byte a texel. BuildPitchLineMask
 * fixes the grid first, then gathers the markings as segments, arcs and spots in metres about the
 * centre, and last runs them through one painter that turns the distance from a shape into
 * coverage. The grid has to be sized before painting, as the painter reads its origin and texel
 * size. At looks up a ground point in the finished mask.
 */
#include "ui/pitch_markings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"

namespace football {
namespace {

struct Segment {
  float ax, az, bx, bz;
};
// The part of a circle of radius r about (cx, cz) where `keep` is true.
struct Arc {
  float cx, cz, r;
  int keep;  // 0 whole circle; 1 only where |z| < limit (penalty arcs); 2 a quadrant toward (qx, qz)
  float limit, qx, qz;
};

// Projects the point onto the segment and clamps to its ends, so lines end in round caps: for (0,
// 0) to (4, 0) the point (7, 4) gives t = 1 and distance 5. A segment of no length counts as its
// start point.
float SegmentDistance(const Segment& s, float x, float z) {
  float dx = s.bx - s.ax, dz = s.bz - s.az;
  float len2 = dx * dx + dz * dz;
  float t = len2 > 0.0f ? std::clamp(((x - s.ax) * dx + (z - s.az) * dz) / len2, 0.0f, 1.0f) : 0.0f;
  float px = s.ax + dx * t - x, pz = s.az + dz * t - z;
  return std::sqrt(px * px + pz * pz);
}

bool ArcKeeps(const Arc& a, float x, float z) {
  switch (a.keep) {
    case 1: return std::fabs(z) < a.limit;
    case 2: return (x - a.cx) * a.qx >= 0.0f && (z - a.cz) * a.qz >= 0.0f;
    default: return true;
  }
}

}  // namespace

// Floor gives a point just outside the low edge the index -1 and so no coverage, where a bare cast
// would pull it into the first texel. The size check keeps an empty mask from dividing by its zero
// size.
std::uint8_t PitchLineMask::At(float x, float z) const {
  if (width <= 0 || height <= 0) return 0;
  int i = static_cast<int>(std::floor((x - minX) / sizeX * width));
  int j = static_cast<int>(std::floor((z - minZ) / sizeZ * height));
  if (i < 0 || j < 0 || i >= width || j >= height) return 0;
  return coverage[static_cast<std::size_t>(j) * width + i];
}

PitchLineMask BuildPitchLineMask(const PitchDims& d, float texel, int maxSide) {
  const float hw = d.width * 0.5f, hl = d.length * 0.5f;
  const float lw = d.lineWidth;
  PitchLineMask m;
  // A little beyond the outer edge of the touch and goal lines.
  m.minX = -hw - lw * 2.0f;
  m.minZ = -hl - lw * 2.0f;
  m.sizeX = d.width + lw * 4.0f;
  m.sizeZ = d.length + lw * 4.0f;
  // Coarsens the texel when the longer side would need more than maxSide of them; a maxSide below
  // 16 counts as 16. By default 105.48 / 4096 is about 0.026, so 0.035 stands and the grid is 1957
  // by 3014.
  texel = std::max(texel, std::max(m.sizeX, m.sizeZ) / static_cast<float>(std::max(maxSide, 16)));
  m.width = std::max(1, static_cast<int>(std::ceil(m.sizeX / texel)));
  m.height = std::max(1, static_cast<int>(std::ceil(m.sizeZ / texel)));
  m.coverage.assign(static_cast<std::size_t>(m.width) * m.height, 0);
  const float tx = m.sizeX / m.width, tz = m.sizeZ / m.height;

  std::vector<Segment> segs;
  std::vector<Arc> arcs;
  // Lines are centred on the pitch's boundary and area edges.
  segs.push_back({-hw, -hl, hw, -hl});
  segs.push_back({-hw, hl, hw, hl});
  segs.push_back({-hw, -hl, -hw, hl});
  segs.push_back({hw, -hl, hw, hl});
  segs.push_back({-hw, 0.0f, hw, 0.0f});
  arcs.push_back({0.0f, 0.0f, d.centreCircleRadius, 0, 0.0f, 0.0f, 0.0f});
  // With the default measures the end at +1 has gz = 52.5, area edges at z = 36 and 47 and the
  // spot at 41.5. The circle about the spot reaches in to 32.35 and is kept where |z| < 36, a test
  // that serves both ends.
  for (float end : {-1.0f, 1.0f}) {
    float gz = end * hl;
    for (auto [depth, half] : {std::pair{d.penaltyAreaDepth, d.penaltyAreaWidth * 0.5f},
                               std::pair{d.goalAreaDepth, d.goalAreaWidth * 0.5f}}) {
      float iz = gz - end * depth;
      segs.push_back({-half, gz, -half, iz});
      segs.push_back({half, gz, half, iz});
      segs.push_back({-half, iz, half, iz});
    }
    float spotZ = gz - end * d.penaltySpotDistance;
    // The arc outside the penalty area, around the penalty spot.
    arcs.push_back({0.0f, spotZ, d.centreCircleRadius, 1, hl - d.penaltyAreaDepth, 0.0f, 0.0f});
    for (float side : {-1.0f, 1.0f}) arcs.push_back({side * hw, gz, d.cornerArcRadius, 2, 0.0f, -side, -end});
  }
  struct Spot {
    float x, z;
  };
  std::vector<Spot> spots = {{0.0f, 0.0f}, {0.0f, -hl + d.penaltySpotDistance}, {0.0f, hl - d.penaltySpotDistance}};

  const float half = lw * 0.5f;
  // Antialiased coverage from the distance to the nearest line centre.
  auto paint = [&](float x0, float z0, float x1, float z1, auto&& distance) {
    int i0 = std::max(0, static_cast<int>(std::floor((x0 - m.minX) / tx)) - 1);
    int i1 = std::min(m.width - 1, static_cast<int>(std::ceil((x1 - m.minX) / tx)) + 1);
    int j0 = std::max(0, static_cast<int>(std::floor((z0 - m.minZ) / tz)) - 1);
    int j1 = std::min(m.height - 1, static_cast<int>(std::ceil((z1 - m.minZ) / tz)) + 1);
    const float feather = std::max(tx, tz);
    for (int j = j0; j <= j1; ++j) {
      float z = m.minZ + (j + 0.5f) * tz;
      for (int i = i0; i <= i1; ++i) {
        float x = m.minX + (i + 0.5f) * tx;
        float dist = distance(x, z);
        // The line's edge gets half coverage, fading over one texel: with half = 0.06 and feather
        // = 0.035 it is full up to 0.0425 and gone from 0.0775.
        float c = std::clamp(0.5f - (dist - half) / feather, 0.0f, 1.0f);
        auto& px = m.coverage[static_cast<std::size_t>(j) * m.width + i];
        // The larger value wins, so crossing lines don't add up and the order of the shapes
        // doesn't matter.
        px = std::max<std::uint8_t>(px, static_cast<std::uint8_t>(c * 255.0f + 0.5f));
      }
    }
  };
  const float pad = lw;
  for (const Segment& s : segs)
    paint(std::min(s.ax, s.bx) - pad, std::min(s.az, s.bz) - pad, std::max(s.ax, s.bx) + pad,
          std::max(s.az, s.bz) + pad, [&](float x, float z) { return SegmentDistance(s, x, z); });
  for (const Arc& a : arcs)
    paint(a.cx - a.r - pad, a.cz - a.r - pad, a.cx + a.r + pad, a.cz + a.r + pad, [&](float x, float z) {
      if (!ArcKeeps(a, x, z)) return 1e9f;
      return std::fabs(std::hypot(x - a.cx, z - a.cz) - a.r);
    });
  // Taking off the radius and adding half puts the painter's edge on the rim of the disc: 0.15
  // from the centre gives a distance of 0.06, which is half coverage.
  for (const Spot& s : spots)
    paint(s.x - d.spotRadius - pad, s.z - d.spotRadius - pad, s.x + d.spotRadius + pad, s.z + d.spotRadius + pad,
          [&](float x, float z) { return std::max(0.0f, std::hypot(x - s.x, z - s.z) - d.spotRadius + half); });
  return m;
}

}  // namespace football
