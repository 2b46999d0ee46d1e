#pragma once
// The white lines of a pitch as a coverage mask: touch and goal lines, the
// halfway line, centre circle and spot, penalty and goal areas, penalty spots
// and arcs, corner arcs. Pure geometry, drawn into a grid of texels.
#include <cstdint>
#include <vector>

namespace football {

struct PitchDims {
  float length = 105.0f;  // along z
  float width = 68.0f;    // along x
  float lineWidth = 0.12f;
  float centreCircleRadius = 9.15f;
  float penaltyAreaDepth = 16.5f;
  float penaltyAreaWidth = 40.32f;
  float goalAreaDepth = 5.5f;
  float goalAreaWidth = 18.32f;
  float penaltySpotDistance = 11.0f;
  float cornerArcRadius = 1.0f;
  float spotRadius = 0.15f;

  bool operator==(const PitchDims&) const = default;
};

// Coverage 0..255 of the lines over the rectangle [minX, minX + sizeX] x
// [minZ, minZ + sizeZ] of the pitch's ground plane; texel (i, j) covers
// x = minX + (i + 0.5) * sizeX / width, z likewise with j.
struct PitchLineMask {
  int width = 0;
  int height = 0;
  float minX = 0.0f, minZ = 0.0f, sizeX = 0.0f, sizeZ = 0.0f;
  std::vector<std::uint8_t> coverage;

  std::uint8_t At(float x, float z) const;
};

// Texels of about `texel` metres, at most `maxSide` along either axis.
PitchLineMask BuildPitchLineMask(const PitchDims& dims, float texel = 0.035f, int maxSide = 4096);

}  // namespace football
