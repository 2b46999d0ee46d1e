// The pitch's line markings: where the lines are, and where there is grass.
#include <gtest/gtest.h>

#include "ui/pitch_markings.h"

using namespace football;

TEST(RenderPitchMarkings, LinesLieWhereAPitchHasThem) {
  PitchDims d;  // 105 x 68, length along z
  PitchLineMask m = BuildPitchLineMask(d, 0.03f);
  const float hl = 52.5f, hw = 34.0f;
  struct Case {
    const char* what;
    float x, z;
    bool line;
  } cases[] = {
      {"centre spot", 0.0f, 0.0f, true},
      {"halfway line", 20.0f, 0.0f, true},
      {"centre circle", 9.15f, 0.0f, true},
      {"centre circle, diagonal", 9.15f * 0.7071f, 9.15f * 0.7071f, true},
      {"inside the centre circle", 4.0f, 3.0f, false},
      {"touch line", hw, 10.0f, true},
      {"goal line", 5.0f, -hl, true},
      {"penalty spot", 0.0f, hl - 11.0f, true},
      {"penalty area front", 10.0f, hl - 16.5f, true},
      {"penalty area side", 20.16f, hl - 8.0f, true},
      {"inside the penalty area", 10.0f, hl - 8.0f, false},
      {"goal area front", 5.0f, -(hl - 5.5f), true},
      {"goal area side", -9.16f, -(hl - 2.0f), true},
      // The penalty arc is drawn outside the area only.
      {"penalty arc outside the area", 0.0f, hl - 11.0f - 9.15f, true},
      {"no arc inside the area", 0.0f, hl - 11.0f + 9.15f - 4.0f, false},
      {"corner arc", hw - 0.7071f, hl - 0.7071f, true},
      {"no corner arc outside the pitch", hw + 0.7f, hl + 0.7f, false},
      {"open grass", 15.0f, 25.0f, false},
      {"beyond the mask", 50.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(m.At(c.x, c.z) > 128, c.line);
  }
  // Lines are their width wide: just off a line's edge is grass.
  EXPECT_GT(m.At(20.0f, 0.03f), 128);
  EXPECT_LT(m.At(20.0f, 0.12f), 64);
}

TEST(RenderPitchMarkings, ResolutionStaysWithinTheLimit) {
  PitchDims d;
  PitchLineMask m = BuildPitchLineMask(d, 0.001f, 1024);
  EXPECT_LE(m.width, 1024);
  EXPECT_LE(m.height, 1024);
  EXPECT_EQ(m.coverage.size(), static_cast<std::size_t>(m.width) * m.height);
}
