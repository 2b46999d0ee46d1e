// The program as a user runs it: headless matches, reports and broken files.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "run_football.h"

using football::test::Football;
using football::test::Outcome;

TEST(HeadlessCli, SimulatesTheMatchAndPrintsTheReport) {
  Outcome r = Football("--headless --seconds 2 --seed 3 --report -");
  ASSERT_EQ(r.code, 0) << r.out;
  auto start = r.out.find('{');
  ASSERT_NE(start, std::string::npos) << r.out;
  auto j = nlohmann::json::parse(r.out.substr(start));
  EXPECT_EQ(j["scene"], "MathController");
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
  for (const char* key : {"goals", "shots", "passes", "passes_completed", "possession", "tackles", "slides", "trips",
                          "holds", "distance_m"})
    EXPECT_TRUE(stats["teams"][1][key].is_number()) << key;
  ASSERT_EQ(stats["players"].size(), 22u);
  EXPECT_EQ(stats["players"][21]["name"], "B_10");
  EXPECT_EQ(stats["players"][21]["team"], "Team_B");
  EXPECT_TRUE(stats["players"][21]["distance_m"].is_number());
  EXPECT_TRUE(stats["players"][21]["longest_away_s"].is_number());
}

TEST(HeadlessCli, AHeadlessMatchContinuesASecondAfterEachGoal) {
  // The ball drops into one goal and restarts inside the other: the second
  // goal can only come once the run has continued after the first.
  Outcome r = Football("--headless --assets " FOOTBALL_TEST_DATA " --scene goal_drop --seconds 3 --report -");
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = nlohmann::json::parse(r.out.substr(r.out.find('{')));
  EXPECT_EQ(j["score"], nlohmann::json::parse("[1, 1]"));
  nlohmann::json events = nlohmann::json::array();
  for (const auto& e : j["events"])
    if (e["type"] == "goal") events.push_back(e);
  ASSERT_EQ(events.size(), 2u) << j.dump();
  EXPECT_EQ(events[0]["team"], "Team_A");
  EXPECT_EQ(events[1]["team"], "Team_B");
  long frozen = events[1]["frame"].get<long>() - events[0]["frame"].get<long>();
  EXPECT_GE(frozen, 60);
  EXPECT_LE(frozen, 62);
  // Both pauses were frozen time: 180 frames, of which 120 stood still.
  EXPECT_EQ(j["frames"], 180);
  EXPECT_NEAR(j["game_seconds"].get<double>(), 1.0, 0.05);
}

TEST(HeadlessCli, BrokenSceneFilesStopTheProgramWithTheirPosition) {
  Outcome r = Football("--headless --assets " FOOTBALL_TEST_DATA " --scene broken");
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.out.find("scenes/broken.json:4:"), std::string::npos) << r.out;
  Outcome missing = Football("--headless --scene NoSuchScene");
  EXPECT_NE(missing.code, 0);
  EXPECT_NE(missing.out.find("scenes/NoSuchScene.json: cannot open file"), std::string::npos) << missing.out;
}

TEST(HeadlessCli, RejectsUnknownTeamDrivers) {
  Outcome r = Football("--headless --team-a robot");
  EXPECT_NE(r.code, 0);
}
