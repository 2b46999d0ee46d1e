// The match drawn in a window reports what its frames took: no frame of the
// match needs more than twenty draw calls, shadows included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "run_football.h"

namespace fs = std::filesystem;

TEST(RenderReport, TheWindowedReportSaysTheDrawCallsOfTheMatchsFrames) {
  fs::path dir = fs::temp_directory_path() / ("football_render_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Mesa's software driver keeps a little of a window's context for good and
  // is unloaded by the time a sanitizer build looks for leaks: that run does not look.
  football::test::Outcome r =
      football::test::FootballIn(dir / "data",
                                 "--scene MathController --screenshot " + (dir / "shot.png").string() +
                                     " --frames 90 --report " + (dir / "report.json").string(),
                                 "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
  if (r.code != 0 && r.out.find("no window") != std::string::npos) GTEST_SKIP() << r.out;
  ASSERT_EQ(r.code, 0) << r.out;
  nlohmann::json report = nlohmann::json::parse(std::ifstream(dir / "report.json"));
  fs::remove_all(dir);
  ASSERT_TRUE(report.contains("render")) << report.dump();
  const nlohmann::json& render = report["render"];
  EXPECT_EQ(render["frames"], 90);
  EXPECT_GT(render["draw_calls_max"].get<int>(), 3) << "the venue, the players and their shadows at least";
  EXPECT_LE(render["draw_calls_max"].get<int>(), 20);
  EXPECT_LE(render["draw_calls_avg"].get<double>(), render["draw_calls_max"].get<double>());
  EXPECT_GT(render["items_max"].get<int>(), 22) << "every player is an item";
  EXPECT_LE(render["shadow_draw_calls_max"].get<int>(), render["draw_calls_max"].get<int>());
  // The whole frame holds the drawing and the buffer swap after it.
  EXPECT_GT(render["frame_ms_avg"].get<double>(), render["ms_avg"].get<double>());
  EXPECT_EQ(render["ms_avg"], report["render_ms_avg"]);
}
