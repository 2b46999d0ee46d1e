// The program as a user runs it: headless matches, reports and broken files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_football.h"

using football::test::Football;
using football::test::Outcome;

TEST(HeadlessCli, SimulatesTheMatchAndPrintsTheReport) {
  Outcome r = Football("--headless --seconds 2 --seed 3 --report -");
  ASSERT_EQ(r.code, 0) << r.out;
  auto start = r.out.find('{');
  ASSERT_NE(start, std::string::npos) << r.out;
  // Takes everything from the first brace to the end: other output may come before the report, but
  // text after it makes the parse throw.
  auto j = nlohmann::json::parse(r.out.substr(start));
  EXPECT_EQ(j["scene"], "MathController");
  // Two seconds at 60 frames each. The exact count also relies on seed 3 bringing no goal this
  // early, since the pause after a goal adds frames that are not game time.
  EXPECT_EQ(j["frames"], 120);
  EXPECT_NEAR(j["game_seconds"].get<double>(), 2.0, 1e-3);
  EXPECT_TRUE(j["wall_seconds"].is_number());
  ASSERT_TRUE(j["score"].is_array());
  EXPECT_EQ(j["score"].size(), 2u);
  EXPECT_TRUE(j["events"].is_array());

  const auto& stats = j["stats"];
  EXPECT_TRUE(stats["possession_changes"].is_number_integer());
  EXPECT_TRUE(stats["longest_ball_still_s"].is_number());
  ASSERT_EQ(stats["teams"].size(), 2u);
  EXPECT_EQ(stats["teams"][0]["name"], "Team_A");
  EXPECT_EQ(stats["teams"][1]["name"], "Team_B");
  for (const char* key : {"goals", "shots", "passes", "passes_completed", "possession", "owned_s", "pressed_s",
                          "tackles", "slides", "trips", "holds", "distance_m"})
    EXPECT_TRUE(stats["teams"][1][key].is_number()) << key;
  // Entry 21 is the last of the 22, so the checks on it show that the list runs through to the end
  // of the second team.
  ASSERT_EQ(stats["players"].size(), 22u);
  EXPECT_EQ(stats["players"][21]["name"], "B_10");
  EXPECT_EQ(stats["players"][21]["team"], "Team_B");
  EXPECT_TRUE(stats["players"][21]["distance_m"].is_number());
  EXPECT_TRUE(stats["players"][21]["longest_away_s"].is_number());
}

TEST(HeadlessCli, AHeadlessMatchContinuesASecondAfterEachGoal) {
  // The ball drops into one goal and restarts inside the other: the second
  // goal can only come once the run has continued after the first.
  Outcome r = Football("--headless --assets " FOOTBALL_TEST_DATA " --scene goal_drop --seconds 1 --report -");
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = nlohmann::json::parse(r.out.substr(r.out.find('{')));
  EXPECT_EQ(j["score"], nlohmann::json::parse("[1, 1]"));
  // The report's event list can hold other types too, so the goals are picked out before they are
  // counted.
  nlohmann::json events = nlohmann::json::array();
  for (const auto& e : j["events"])
    if (e["type"] == "goal") events.push_back(e);
  ASSERT_EQ(events.size(), 2u) << j.dump();
  EXPECT_EQ(events[0]["team"], "Team_A");
  EXPECT_EQ(events[1]["team"], "Team_B");
  // The pause is a second, 60 frames; the upper bound leaves two more for the restarted ball to
  // score.
  long frozen = events[1]["frame"].get<long>() - events[0]["frame"].get<long>();
  EXPECT_GE(frozen, 60);
  EXPECT_LE(frozen, 62);
  // --seconds counts game seconds: the two pauses of a second each are
  // frames on top of the 60 that play.
  EXPECT_NEAR(j["game_seconds"].get<double>(), 1.0, 1e-3);
  // At least 176 frames: 60 of play and 58 for each of the two pauses, a little under the full 60
  // so that the frames at their edges do not matter.
  EXPECT_GE(j["frames"].get<long>(), 60 + 2 * 58);
}

// 36000 frames are 600 seconds at 60 a second. The seed must bring a goal within the 120 game
// seconds, or the run would reach its limit without the message. Standing still is an ordinary
// end, with code 0 and a report.
TEST(HeadlessCli, AGameThatStandsStillForTenMinutesOfFramesEndsTheRun) {
  // Player 1 drives a team but nobody plays him: after the first goal the
  // game waits for him for good.
  Outcome r = Football("--headless --seconds 120 --seed 1 --team-a p1 --report -");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("the game stood still for 36000 frames (paused, or waiting for a player)"), std::string::npos)
      << r.out;
  auto j = nlohmann::json::parse(r.out.substr(r.out.find('{')));
  // Falling short of the 120 seconds asked for shows that the standstill ended the run, not the
  // time limit.
  EXPECT_LT(j["game_seconds"].get<double>(), 120.0);
}

TEST(HeadlessCli, BrokenSceneFilesStopTheProgramWithTheirPosition) {
  Outcome r = Football("--headless --assets " FOOTBALL_TEST_DATA " --scene broken");
  EXPECT_NE(r.code, 0);
  // The 4 is the line of the fault inside the test scene, so adding or removing lines above it
  // there changes the expected text. The column is left open.
  EXPECT_NE(r.out.find("scenes/broken.json:4:"), std::string::npos) << r.out;
  Outcome missing = Football("--headless --scene NoSuchScene");
  EXPECT_NE(missing.code, 0);
  EXPECT_NE(missing.out.find("scenes/NoSuchScene.json: cannot open file"), std::string::npos) << missing.out;
}

TEST(HeadlessCli, RejectsUnknownTeamDrivers) {
  Outcome r = Football("--headless --team-a robot");
  EXPECT_NE(r.code, 0);
}

namespace {

// The game's data folder copied to a throw-away place, with one file replaced.
class BrokenAssets {
 public:
  BrokenAssets(const std::string& file, const std::string& text) {
    static int made = 0;
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for several copies within one test.
    root_ = std::filesystem::temp_directory_path() /
            ("football_broken_assets_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
    // Everything is copied so that the replaced file is the sole difference from the shipped data
    // and the error can be traced to it. The stream creates no folders, so the file must belong in
    // one the copy already has.
    std::filesystem::copy(FOOTBALL_ASSET_DIR, root_, std::filesystem::copy_options::recursive);
    std::ofstream(root_ / file) << text;
  }
  ~BrokenAssets() { std::filesystem::remove_all(root_); }
  std::string root() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

// The text in expect may stand anywhere in the output, so a case can name just the part of the
// message that matters.
struct CliCase {
  std::string args;
  int code;
  std::string expect;
};

// Uses EXPECT checks throughout, so one failing case does not hide the ones after it; each failure
// prints its arguments and the output.
void CheckCli(const std::vector<CliCase>& cases) {
  for (const auto& c : cases) {
    Outcome r = Football(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.expect), std::string::npos) << c.args << "\n" << r.out;
    if (c.code != 0) {
      // The word \"score\" stands for a report of a played match. A case with a failing code
      // therefore cannot expect a message that contains this word.
      EXPECT_EQ(r.out.find("score"), std::string::npos) << c.args << ": it played on\n" << r.out;
    }
  }
}

}  // namespace

TEST(HeadlessCli, ArgumentsOutOfRangeAreRefusedInTheUsersTermsBeforeAnythingRuns) {
  // Code 2 marks arguments refused up front, 1 a scene name refused later, and 0 runs that go on
  // or just print help. The seed limit is the largest unsigned 64-bit number: one more, or -1,
  // must be refused rather than wrap round to another seed. /dev/zero never ends, so reading it as
  // a script would hang the run.
  CheckCli({
      {"--headless --seconds -1", 2, "--seconds: expected game seconds from 0 to 86400, not -1"},
      {"--headless --seconds nan", 2, "--seconds: expected game seconds from 0 to 86400, not nan"},
      {"--headless --seconds 1e30", 2, "not 1e30"},
      {"--headless --seconds 1e12", 2, "not 1e12"},
      {"--headless --frames 0", 2, "--frames: expected a number of frames from 1 to 1000000, not 0"},
      {"--headless --seed -1", 2, "--seed: expected a whole number from 0 to 18446744073709551615, not -1"},
      {"--headless --seed 18446744073709551616", 2, "not 18446744073709551616"},
      {"--headless --seconds 1 --report /no-such-folder/r.json", 2,
       "cannot write the report to /no-such-folder/r.json: the folder /no-such-folder does not exist"},
      {"--headless --assets /no-such-folder", 2, "the data folder /no-such-folder (--assets) does not exist"},
      {"--headless --assets /tmp", 2, "/tmp (--assets) is not the game's data folder: it has no scenes/ folder"},
      {"--headless --scene ../scenes/MathController", 1, "\"../scenes/MathController\" is not a scene name"},
      {"--headless --seconds 0.1 --input-script /dev/zero", 2,
       "/dev/zero: cannot read the input script: not a regular file"},
      {"--headless --report --seconds=2", 2, "--report: expected a value, not the option --seconds=2"},
      {"--headless --seconds 1 --record --report", 2, "--record: expected a value, not the option --report"},
      {"--help", 0, "In a window it starts at the menu"},
      {"--help", 0, "--language"},
      {"--headless --seconds 0.1 --language xx", 0,
       "there are no texts in the language \"xx\" (--language); showing en (languages: en, es)"},
      {"--headless --seconds 0.1 --verbose", 0, "loaded scene \"MathController\" from scenes/MathController.json"},
  });
}

TEST(HeadlessCli, ADataFolderThatCannotHoldTheSettingsIsRefusedBeforeTheRun) {
  namespace fs = std::filesystem;
  const fs::path links = fs::temp_directory_path() / ("football_links_" + std::to_string(::getpid()));
  fs::create_directories(links);
  // The folder \"nowhere\" is never made, so this link has no target; creating a link does not
  // check for one. The next link points at itself and can never be resolved.
  fs::create_symlink(links / "nowhere" / "x", links / "dangling");
  fs::create_symlink(links / "loop", links / "loop");
  // The first two are an existing device and an existing plain file. In the last the obstacle is
  // the parent, so the message must name /dev/null and not the whole path.
  struct {
    fs::path dir;
    const char* expected;
  } cases[] = {
      {"/dev/null", "it is not a folder"},
      {"/etc/hostname", "it is not a folder"},
      {links / "dangling", "it is a link to nothing"},
      {links / "loop", "it is a link that leads round in a loop"},
      {"/dev/null/settings", "/dev/null is not a folder"},
  };
  for (const auto& c : cases) {
    Outcome r = football::test::FootballIn(c.dir, "--headless --seconds 1");
    EXPECT_EQ(r.code, 2) << c.dir << ": " << r.out;
    EXPECT_NE(r.out.find("cannot keep the stored settings in " + c.dir.string() + " (--data-dir): " + c.expected),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("score"), std::string::npos) << c.dir << ": it played on";
  }
  // Removes the links themselves without following them, so neither the loop nor the missing
  // target gets in the way.
  fs::remove_all(links);
}

TEST(HeadlessCli, ASystemLanguageWithoutTextsPlaysInEnglishAndSaysSo) {
  const auto data = std::filesystem::temp_directory_path() / ("football_cli_lang_" + std::to_string(::getpid()));
  // LC_ALL and LC_MESSAGES take precedence over LANG, so they are emptied; otherwise the settings
  // of the machine running the test could hide the German one. The message names just \"de\",
  // without region and encoding.
  Outcome r = football::test::FootballIn(data, "--headless --seconds 0.1", "LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8");
  std::filesystem::remove_all(data);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("there are no texts in the system's language \"de\""), std::string::npos) << r.out;
  // A language the game has says nothing.
  r = Football("--headless --seconds 0.1 --language es");
  EXPECT_EQ(r.code, 0) << r.out;
  // Looks for a single word of the notice, so any other output containing \"texts\" would fail
  // this too.
  EXPECT_EQ(r.out.find("texts"), std::string::npos) << r.out;
}

TEST(HeadlessCli, AReportThatCannotBeWrittenWholeIsAFailure) {
  // /dev/full can be opened, but writes to it fail for lack of space, so the failure shows only
  // once the report is written or flushed. That gives code 1, while a report folder that does not
  // exist is refused with 2 before the run.
  Outcome r = Football("--headless --seconds 0.1 --report /dev/full");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("cannot write the report to /dev/full: No space left on device"), std::string::npos) << r.out;
}

TEST(HeadlessCli, ABrokenShippedFileStopsTheRunNamingTheFile) {
  // The five copies live until the test ends, because the program opens their files while CheckCli
  // runs; each holds one broken file.
  BrokenAssets selector("templates/Selector.json",
                        R"({"name": "Selector", "components": [{"type": "MeshRenderer", "shape": "Blob"}]})");
  // 1e400 exceeds the largest double, about 1.8e308. The number starts at column 49 of this single
  // line, counted from 1, so changing the text before it changes the expected position.
  BrokenAssets overflow("skills/abilities/kick.json", R"({"type": "ActionAbility", "skill": {"maxValue": 1e400}})");
  BrokenAssets device("skills/profiles/defender.json", R"({"type": "PlayerProfile", "playerClass": "/dev/zero"})");
  BrokenAssets texts("strings/es.json", R"({"language": "Español", "strings": {"menu.jugar": "Jugar"}})");
  // 1e38 still fits a float, whose largest value is about 3.4e38, so the refusal must come from a
  // narrower limit on the radius.
  BrokenAssets radius("templates/Player.json",
                      R"({"name": "P", "components": [{"type": "SphereCollider", "radius": 1e38}]})");
  CheckCli({
      {"--headless --seconds 0.1 --assets " + selector.root(), 1, "the template \"templates/Selector.json\" is broken"},
      {"--headless --seconds 0.1 --assets " + overflow.root(), 1,
       "skills/abilities/kick.json:1:49: the number 1e400 is beyond the range of a double"},
      {"--headless --seconds 0.1 --assets " + device.root(), 1, "\"/dev/zero\""},
      {"--headless --seconds 0.1 --assets " + radius.root(), 1, "radius: the number 1e+38 is out of range"},
      {"--headless --seconds 0.1 --assets " + texts.root(), 1,
       "strings/es.json: \"menu.jugar\" is not a key of strings/en.json"},
  });
}

TEST(HeadlessCli, ADrillEndsTheRunWhereItEnds) {
  // The computer's forward runs in on the empty goal and scores.
  Outcome r = Football("--headless --scene DrillEmptyGoalClose --seconds 60 --seed 2 --report -");
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = nlohmann::json::parse(r.out.substr(r.out.find('{')));
  EXPECT_EQ(j["scene"], "DrillEmptyGoalClose");
  EXPECT_EQ(j["score"], nlohmann::json::parse("[1, 0]"));
  const auto& last = j["events"].back();
  // The end of the drill must be the last event and fall on the last frame, so nothing is played
  // after it.
  EXPECT_EQ(last["type"], "drill_end") << j["events"].dump();
  EXPECT_EQ(last["outcome"], "goal");
  EXPECT_EQ(last["frame"], j["frames"]);
  // Far below the 60 seconds allowed, which shows that the goal ended the run and not the time
  // limit.
  EXPECT_LT(j["game_seconds"].get<double>(), 15.0);
}
