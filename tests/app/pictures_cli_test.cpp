// What a run draws without a display: frames of the match for a video, the
// same match as without them, and the picture of the match at its end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/sprite.h"
#include "run_football.h"

namespace {

namespace fs = std::filesystem;
using football::test::Outcome;

// Starts the built program in a folder of the test's own and judges it from outside, by its exit
// code, its printed text and the files it leaves. Exit codes are checked before a run's pictures
// and reports are opened, so a failed run shows its own output rather than a missing file. On a
// machine that cannot draw, the first run of each test prints a known message and the test is
// skipped; other failures still fail it.
class PicturesCli : public football::test::RunFolder {
 protected:
  // Hides the base's Run, so no run of this fixture looks for leaks. Only a build with
  // AddressSanitizer reads the variable.
  Outcome Run(const std::string& args) const { return RunFolder::Run(args, "ASAN_OPTIONS=detect_leaks=0"); }
  static nlohmann::json Report(const std::string& file) {
    std::ifstream in(file);
    // With exceptions off, a missing or damaged file gives a discarded value. Such values never
    // compare equal, so two unreadable reports cannot pass as the same match.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object()) j.erase("wall_seconds");
    return j;
  }
  // Width and height from a PNG's header.
  static std::pair<int, int> PngSize(const std::string& file) {
    std::ifstream png(file, std::ios::binary);
    unsigned char h[24] = {};
    png.read(reinterpret_cast<char*>(h), sizeof h);
    // PNG stores its numbers high byte first, with the width at byte 16 and the height at byte 20:
    // 00 00 06 40 is 6 * 256 + 64 = 1600. A file that cannot be read leaves zeros, hence 0 x 0.
    auto be32 = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be32(16), be32(20)};
  }
};

TEST_F(PicturesCli, AReplaysFramesSayItIsAReplayAndShowTheSameMatch) {
  const std::string frames = " --frame-every 60 --frame-size 320x180";
  Outcome rec = Run("--seconds 2 --seed 2 --record " + Path("r.replay") + " --frames-dir " + Path("live") + frames);
  if (rec.code != 0 && rec.out.find("cannot draw frames without a display") != std::string::npos)
    GTEST_SKIP() << rec.out;
  ASSERT_EQ(rec.code, 0) << rec.out;
  // No seed or length here: the replay file decides both.
  Outcome rep = Run("--replay " + Path("r.replay") + " --frames-dir " + Path("replayed") + frames);
  ASSERT_EQ(rep.code, 0) << rep.out;
  auto pixels = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Pixels p;
    // ASSERT cannot be used in a lambda that returns a value, so a failure is noted and the test
    // goes on to the size checks.
    EXPECT_EQ(engine::DecodePicture(bytes, p), "") << file;
    return p;
  };
  // Two seconds are 120 frames, so every 60th gives two pictures; this is the last.
  const engine::Pixels live = pixels(Path("live/frame_000002.png")),
                       replayed = pixels(Path("replayed/frame_000002.png"));
  ASSERT_EQ(live.width, replayed.width);
  // Must stop the test on a difference, as the loop reads both pictures at the same offsets.
  ASSERT_EQ(live.pixels.size(), replayed.pixels.size());
  // The band at the top left differs, the rest of the picture not at all.
  const int band = 180 * 10 / 100;  // within a tenth of the short side from the top and the left
  // With band = 18 the notice may cover rows 0 to 17 and columns 0 to 71, 1296 pixels in all.
  int inBand = 0, elsewhere = 0;
  for (int y = 0; y < live.height; ++y)
    for (int x = 0; x < live.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * live.width + x) * 4;
      // One differing channel of the four makes the pixel differ.
      const bool same = std::equal(&live.pixels[at], &live.pixels[at] + 4, &replayed.pixels[at]);
      if (same) continue;
      (y < band && x < 4 * band ? inBand : elsewhere) += 1;
    }
  EXPECT_GT(inBand, 200) << "the replay says so";
  EXPECT_EQ(elsewhere, 0) << "and shows the recorded match exactly";
}

TEST_F(PicturesCli, FramesOfAHeadlessMatchLeaveTheMatchAsItWas) {
  Outcome drawn = Run("--seconds 4 --seed 2 --frames-dir " + Path("frames") +
                      " --frame-every 40 --frame-size 160x90 --report " + Path("drawn.json"));
  if (drawn.code != 0 && drawn.out.find("cannot draw frames without a display") != std::string::npos)
    GTEST_SKIP() << drawn.out;
  ASSERT_EQ(drawn.code, 0) << drawn.out;
  Outcome plain = Run("--headless --seconds 4 --seed 2 --report " + Path("plain.json"));
  ASSERT_EQ(plain.code, 0) << plain.out;
  // Same seed and length, so any trace that drawing left on the match shows up here.
  EXPECT_EQ(Report(Path("drawn.json")), Report(Path("plain.json")));

  int pictures = 0;
  for (const auto& e : fs::directory_iterator(dir / "frames"))
    if (e.path().extension() == ".png") ++pictures;
  EXPECT_EQ(pictures, 6) << "every 40th of 240 frames";
  EXPECT_EQ(PngSize(Path("frames/frame_000006.png")), std::make_pair(160, 90));
  std::ifstream rate(dir / "frames" / "frames.txt");
  std::string line;
  std::getline(rate, line);
  // 60 frames a second / 40 = 1.5, which plays the pictures at the match's own speed.
  EXPECT_EQ(line, "frames_per_second 1.5");

  // The width is in range and only the height is too small, so each side has to be checked.
  Outcome badSize = Run("--headless --frames-dir " + Path("f2") + " --frame-size 100x5");
  EXPECT_EQ(badSize.code, 2);
  EXPECT_NE(badSize.out.find("each from 16 to 8192"), std::string::npos) << badSize.out;
  std::ofstream(Path("a_file")) << "x";
  Outcome notFolder = Run("--headless --frames-dir " + Path("a_file"));
  EXPECT_EQ(notFolder.code, 2);
  EXPECT_NE(notFolder.out.find("cannot keep frames in"), std::string::npos) << notFolder.out;
}

TEST_F(PicturesCli, ThePictureOfTheMatchIsSavedAtTheEndOfTheRun) {
  Outcome r = Run("--headless --seconds 3 --match-picture " + Path("match.png") + " --report " + Path("r.json"));
  if (r.code != 0 && r.out.find("no match picture: no OpenGL") != std::string::npos) GTEST_SKIP() << r.out;
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(PngSize(Path("match.png")), std::make_pair(1600, 1000));
  // A run that ends in the menu has no match to draw.
  Outcome menu = Run("--headless --scene MainMenu --seconds 0.2 --match-picture " + Path("menu.png"));
  // Code 1, not 2: the arguments were fine, but the run ended without a match.
  EXPECT_EQ(menu.code, 1) << menu.out;
  EXPECT_NE(menu.out.find("the run did not end in a match"), std::string::npos) << menu.out;
  Outcome folder = Run("--headless --match-picture " + Path("no/such/folder.png"));
  EXPECT_EQ(folder.code, 2) << folder.out;
}

}  // namespace
