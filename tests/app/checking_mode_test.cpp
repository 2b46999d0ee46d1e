// The checking mode as a user runs it: a seed always plays the same match, the
// check only watches, and a broken rule ends the run saying where.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "run_football.h"

using football::test::Football;
using football::test::Outcome;

namespace {

// The report of a headless match, as written, without its wall time.
std::string ReportOf(const std::string& args) {
  static int made = 0;
  auto file = std::filesystem::temp_directory_path() /
              ("football_check_" + std::to_string(::getpid()) + "_" + std::to_string(++made) + ".json");
  Outcome r = Football("--headless --report " + file.string() + " " + args);
  EXPECT_EQ(r.code, 0) << r.out;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(file);
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return "not a report: " + text.str();
  j.erase("wall_seconds");
  return j.dump(1);
}

}  // namespace

TEST(CheckingMode, ASeedPlaysTheSameMatchBitForBitAndTheCheckChangesNothing) {
  const std::string first = ReportOf("--check --seconds 45 --seed 11");
  EXPECT_EQ(ReportOf("--check --seconds 45 --seed 11"), first);
  EXPECT_EQ(ReportOf("--seconds 45 --seed 11"), first);
  // Another seed plays another match.
  EXPECT_NE(ReportOf("--check --seconds 45 --seed 12"), first);
}

TEST(CheckingMode, ABrokenRuleStopsTheMatchNamingTheSeedTheFrameAndTheObject) {
  const std::string run = "--headless --assets " FOOTBALL_TEST_DATA " --scene ball_out --seconds 5 --seed 4 --report -";
  Outcome r = Football(run + " --check");
  EXPECT_EQ(r.code, 3) << r.out;
  EXPECT_NE(r.out.find("broken invariant at frame 1 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("of seed 4: ball_out: Ball: at (6.00, 0.11, 0.00), outside the boards"), std::string::npos)
      << r.out;
  auto start = r.out.find('{');
  ASSERT_NE(start, std::string::npos) << r.out;
  auto j = nlohmann::json::parse(r.out.substr(start, r.out.rfind('}') - start + 1));
  EXPECT_EQ(j["frames"], 1);
  EXPECT_EQ(j["invariant"]["kind"], "ball_out");
  EXPECT_EQ(j["invariant"]["object"], "Ball");
  EXPECT_EQ(j["invariant"]["frame"], 1);

  // Without the check the same scene plays on.
  EXPECT_EQ(Football(run).code, 0);
}

// Matches the soak once stopped, each at the moment it broke a rule: two
// players meeting head-on in the gap behind a goal (seeds 318 and 392, inside
// each other), and a carrier turning to a mate straight behind him who swung
// left, right, left and faced away for good (seed 501, stuck).
TEST(CheckingMode, SeedsTheSoakOnceStoppedPlayCleanPastWhereTheyBrokeARule) {
  const auto data = std::filesystem::temp_directory_path() / ("football_check_data_" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  std::ofstream(data / "settings.json") << "{\"MatchMinutes\": 90}\n";
  for (const char* run : {"--seed 318 --seconds 160", "--seed 392 --seconds 2130", "--seed 501 --seconds 560"}) {
    Outcome r = football::test::FootballIn(data, std::string("--headless --check --report /dev/null ") + run);
    EXPECT_EQ(r.code, 0) << run << ": " << r.out;
  }
  std::filesystem::remove_all(data);
}
