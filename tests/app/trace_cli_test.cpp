// The trace of a match and the report's events, as a user studying play gets
// them: one line a tenth of a game second, none while the game stands, and
// every change of owner, pass and shot in the order of play.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_football.h"

namespace {
using football::test::Outcome;

// Plays matches through the built program and reads back its two records: the trace, with one JSON
// object a line, and the report, a single JSON document. The trace is held against the report's
// game clock, and the report's events are walked in file order with checks that depend on their
// type. Seeds are fixed because the expected counts rest on how those matches go.
class TraceCli : public football::test::RunFolder {};

std::vector<nlohmann::json> Lines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  // A damaged or blank line makes parse throw, which fails the test. A missing file gives an empty
  // list, which the caller's count of samples catches.
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}
}  // namespace

TEST_F(TraceCli, ASampleEveryTenthOfAGameSecondWithEveryPlayerAndNoneWhileTheGameStands) {
  // Player 1 pauses the match for two seconds (Start, then Start again).
  std::ofstream(Path("pause.jsonl")) << "{\"frame\": 60, \"name\": \"P1_Start\", \"value\": 1}\n"
                                        "{\"frame\": 62, \"name\": \"P1_Start\", \"value\": 0}\n"
                                        "{\"frame\": 180, \"name\": \"P1_Start\", \"value\": 1}\n"
                                        "{\"frame\": 182, \"name\": \"P1_Start\", \"value\": 0}\n";
  Outcome r = Run("--headless --seconds 3 --seed 2 --team-a p1 --input-script " + Path("pause.jsonl") + " --trace " +
                  Path("trace.jsonl") + " --report " + Path("report.json"));
  ASSERT_EQ(r.code, 0) << r.out;
  auto report = nlohmann::json::parse(std::ifstream(Path("report.json")));
  const double gameSeconds = report["game_seconds"].get<double>();
  // Proves that the pause took hold, without which the sample count would say nothing about it.
  // Frames 60 to 180 are two seconds; asking for 1.5 leaves some room. With one game second, more
  // than 150 frames are needed.
  ASSERT_GT(report["frames"].get<double>(), (gameSeconds + 1.5) * 60.0) << "the pause stood for two seconds of frames";

  const std::vector<nlohmann::json> samples = Lines(Path("trace.jsonl"));
  // Three game seconds allow 29 to 31 samples; sampling through the pause would add about 20.
  EXPECT_NEAR(static_cast<double>(samples.size()), gameSeconds * 10.0, 1.5) << "no sample while paused";
  double last = -1.0;
  std::set<std::string> states;
  for (const nlohmann::json& s : samples) {
    const double t = s["t"].get<double>();
    if (last >= 0.0) {
      // A sample can only fall on a frame, and a frame lasts about 0.017 s, so the gap may be off
      // by one frame. This holds across the pause too, since t must not advance while the game
      // stands.
      EXPECT_NEAR(t - last, 0.1, 0.021);
    }
    last = t;
    ASSERT_EQ(s["ball"].size(), 3u);
    EXPECT_TRUE(s["owner"].is_null() || s["owner"].is_string());
    ASSERT_EQ(s["players"].size(), 22u);
    for (const nlohmann::json& p : s["players"]) {
      EXPECT_EQ(p["p"].size(), 2u);
      EXPECT_EQ(p["v"].size(), 2u);
      EXPECT_TRUE(p["team"] == "Team_A" || p["team"] == "Team_B");
      // Gathered over the whole trace, as a state need not occur in every sample.
      states.insert(p["state"].get<std::string>());
    }
    EXPECT_EQ(s["players"][0]["name"], "A_0");
  }
  EXPECT_TRUE(states.count("person")) << "player 1's player";
  EXPECT_TRUE(states.count("stand") || states.count("toSpot"));
}

TEST_F(TraceCli, TheReportsEventsFollowTheBallInTheOrderOfPlay) {
  Outcome r = Run("--headless --seconds 60 --seed 4 --report " + Path("report.json"));
  ASSERT_EQ(r.code, 0) << r.out;
  auto report = nlohmann::json::parse(std::ifstream(Path("report.json")));
  double last = 0.0;
  int possessions = 0, passes = 0;
  for (const nlohmann::json& e : report["events"]) {
    if (e.contains("game_seconds")) {
      // Events may share a moment, so equal times pass; the small margin is for rounding.
      EXPECT_GE(e["game_seconds"].get<double>(), last - 1e-6) << e.dump();
      last = e["game_seconds"].get<double>();
    }
    const std::string type = e["type"];
    // These two kinds belong to no player, so they leave before the checks on team, player and
    // place.
    if (type == "scene" || type == "full_time") continue;
    // Only the keys are required here; their values may be null, as for a loose ball.
    EXPECT_TRUE(e.contains("team") && e.contains("player")) << e.dump();
    ASSERT_EQ(e["at"].size(), 2u) << e.dump();
    if (type == "possession") {
      ++possessions;
      EXPECT_EQ(e["team"].is_null(), e["player"].is_null()) << "a loose ball has neither";
    } else if (type == "pass") {
      ++passes;
      EXPECT_EQ(e["from"], e["player"]);
      EXPECT_EQ(e["start"], e["at"]);
      // A pass may have no end point, and then there is no length to compare.
      if (!e["end"].is_null()) {
        const double dx = e["end"][0].get<double>() - e["start"][0].get<double>();
        const double dz = e["end"][1].get<double>() - e["start"][1].get<double>();
        // From (0, 0) to (3, 4) is 5 m, and 4.9 to 5.1 passes.
        EXPECT_NEAR(e["length_m"].get<double>(), std::hypot(dx, dz), 0.1);
      }
      EXPECT_TRUE(e["completed"].is_boolean());
    } else if (type == "shot") {
      EXPECT_TRUE(e["on_target"].is_boolean());
      EXPECT_TRUE(e["distance_m"].is_number());
      const std::string outcome = e["outcome"];
      EXPECT_TRUE(outcome == "goal" || outcome == "saved" || outcome == "wide" || outcome == "blocked" ||
                  outcome == "pending")
          << outcome;
    } else if (type == "goal") {
      const std::string how = e["how"];
      EXPECT_TRUE(how == "shot" || how == "carried" || how == "own_goal" || how == "other") << how;
    }
  }
  // Keeps the loop from passing on a report with hardly any events; lower bounds leave room for
  // changes in play.
  EXPECT_GE(possessions, 10);
  EXPECT_GE(passes, 1);
  for (const nlohmann::json& t : report["stats"]["teams"]) EXPECT_TRUE(t["saves"].is_number_integer());
}

TEST_F(TraceCli, ATraceThatCannotBeWrittenIsRefusedBeforeTheRun) {
  // A dash often stands for standard output, but the trace does not accept it.
  Outcome dash = Run("--headless --seconds 1 --trace -");
  EXPECT_EQ(dash.code, 2);
  EXPECT_NE(dash.out.find("cannot write the trace to -: it needs a file"), std::string::npos) << dash.out;
  // The missing parent folder is not created for the user; the run is refused with the same code
  // 2.
  Outcome nowhere = Run("--headless --seconds 1 --trace " + Path("no/such/folder/trace.jsonl"));
  EXPECT_EQ(nowhere.code, 2);
  EXPECT_NE(nowhere.out.find("does not exist"), std::string::npos) << nowhere.out;
}
