// The picture of a match, read back pixel by pixel: the pitch drawn from
// above, each team's heat map where its players were, every shot where it
// was taken (a goal filled, a miss a ring), and a player at his average place.
#include <gtest/gtest.h>

#include "game_test_support.h"
#include "platform/hud/offscreen_view.h"
#include "platform/render/fonts.h"
#include "ui/match_picture.h"

namespace football {
namespace {

using engine::Vec2;
using engine::Vec3;

struct Rgb {
  int r, g, b;
};

class MatchPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = test::MakeGameEngine();
    std::string why;
    view = engine::OffscreenView::Create(&engine->assets(), kMatchPictureWidth, kMatchPictureHeight, &why);
    if (!view) GTEST_SKIP() << "nothing can be drawn here: " << why;
    engine->LoadScene("MathController");
  }
  Rgb At(Vec2 p) const {
    const std::uint8_t* c =
        pixels.data() + (static_cast<std::size_t>(p.y) * kMatchPictureWidth + static_cast<std::size_t>(p.x)) * 4;
    return {c[0], c[1], c[2]};
  }
  // A heat map with all its time in the cell around `at`.
  static HeatMap HotAt(Vec3 at) {
    HeatMap h;
    h.size = Vec2(112.0f, 76.0f);
    h.columns = 112;
    h.rows = 76;
    h.seconds.assign(112 * 76, 0.0f);
    h.seconds[static_cast<std::size_t>(static_cast<int>(at.z + 38.0f) * 112 + static_cast<int>(at.x + 56.0f))] = 30.0f;
    return h;
  }

  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::OffscreenView> view;
  std::vector<std::uint8_t> pixels;
};

TEST_F(MatchPictureTest, ThePitchTheHeatMapsAndTheShotsAreWhereTheMatchPutThem) {
  MatchPictureData d;
  d.stats.teams[0].name = "Team_A";
  d.stats.teams[1].name = "Team_B";
  d.score[0] = 1;
  d.heat[0] = HotAt(Vec3(-20.5f, 0.0f, 10.5f));
  d.heat[1] = HotAt(Vec3(25.5f, 0.0f, -15.5f));
  const Vec3 goalFrom(30.0f, 0.0f, 12.0f), missFrom(-35.0f, 0.0f, -20.0f), placed(-10.0f, 0.0f, 25.0f);
  d.shots.push_back({CampTeam::Team_A, "A_9", goalFrom, true, 10.0, 600});
  d.shots.push_back({CampTeam::Team_B, "B_9", missFrom, false, 20.0, 1200});
  d.places.push_back({"A_4", CampTeam::Team_A, placed});
  DrawMatchPicture(*view, *engine->scene(), d);
  pixels = view->Pixels();

  // Grass where nothing is marked, the dark frame around the picture's panels.
  const Rgb grass = At(MatchPicturePoint(Vec3(-40.0f, 0.0f, 28.0f)));
  EXPECT_GT(grass.g, grass.r + 30);
  EXPECT_GT(grass.g, grass.b + 30);
  const Rgb frame = At(Vec2(kMatchPictureWidth - 5.0f, 5.0f));
  EXPECT_LT(frame.r + frame.g + frame.b, 120);

  // Each heat map glows in its team's colours where its players were, and not elsewhere.
  const Rgb hotA = At(HeatMapPicturePoint(0, Vec3(-20.5f, 0.0f, 10.5f), d.pitch));
  const Rgb hotB = At(HeatMapPicturePoint(1, Vec3(25.5f, 0.0f, -15.5f), d.pitch));
  const Rgb coldA = At(HeatMapPicturePoint(0, Vec3(25.5f, 0.0f, -15.5f), d.pitch));
  EXPECT_GT(hotA.r, hotA.b + 80) << "Team_A's warm colours";
  EXPECT_GT(hotB.b, hotB.r + 80) << "Team_B's cool colours";
  EXPECT_GT(coldA.g, coldA.r) << "plain pitch where Team_A never was";

  // The goal is a filled mark in Team_A's red; the miss a ring in Team_B's
  // blue with the grass dimmed inside it; the player a filled circle.
  const Rgb goal = At(MatchPicturePoint(goalFrom));
  EXPECT_GT(goal.r, 180);
  EXPECT_LT(goal.b, 110);
  const Rgb ring = At(MatchPicturePoint(missFrom) + Vec2(0.0f, -8.0f));
  EXPECT_GT(ring.b, ring.r + 80);
  const Rgb inside = At(MatchPicturePoint(missFrom));
  EXPECT_LT(inside.g, grass.g);
  const Rgb player = At(MatchPicturePoint(placed) + Vec2(6.0f, 6.0f));
  EXPECT_GT(player.r, player.g + 80);
}

}  // namespace
}  // namespace football
