// --input-script as a user gives it: a good script runs, a broken one stops
// the program before anything plays, naming the file and the line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "run_football.h"

namespace {

using football::test::Football;
using football::test::Outcome;

// The process id keeps test programs running at once from sharing a file. Within one process
// `name` alone tells scripts apart, so a repeated name overwrites the earlier script.
std::string WriteScript(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()) + ".jsonl");
  // The unnamed stream closes at the end of this statement, so the text is on disk before the path
  // is handed to a run.
  std::ofstream(path) << text;
  return path.string();
}

}  // namespace

TEST(InputCli, AScriptDrivesAHeadlessRunAndABrokenOneStopsIt) {
  std::string good =
      WriteScript("good_", "# P1 runs right\n{\"frame\": 1, \"name\": \"P1_Horizontal1\", \"value\": 1}\n");
  Outcome ok = Football("--headless --seconds 0.5 --team-a p1 --input-script " + good);
  EXPECT_EQ(ok.code, 0) << ok.out;

  // The first line is valid and the second is not, so the `:2:` expected below shows that lines
  // are counted from 1.
  std::string bad = WriteScript("bad_",
                                "{\"frame\": 1, \"name\": \"P1_A\", \"value\": 1}\n{\"frame\": 2, \"name\": "
                                "\"P1_Kick\", \"value\": 1}\n");
  Outcome broken = Football("--headless --seconds 0.5 --input-script " + bad);
  EXPECT_EQ(broken.code, 2) << broken.out;
  EXPECT_NE(broken.out.find(bad + ":2: \"P1_Kick\" is not a name of the input map"), std::string::npos) << broken.out;
  std::filesystem::remove(good);
  std::filesystem::remove(bad);
}

namespace {
// The farthest any player of `team` ran, from a report's statistics.
double FarthestRun(const std::string& out, const std::string& team) {
  // With `--report -` the JSON follows other printed text. Parsing runs from the first brace to
  // the end, so a brace printed earlier, or text after the report, makes it throw. No brace gives
  // -1, which fails the caller's distance check.
  auto start = out.find('{');
  if (start == std::string::npos) return -1.0;
  auto report = nlohmann::json::parse(out.substr(start));
  double best = 0.0;
  for (const auto& p : report["stats"]["players"])
    if (p["team"] == team) best = std::max(best, p["distance_m"].get<double>());
  return best;
}
}  // namespace

TEST(InputCli, PlayerOnesScriptRunsTheSelectedPlayerAndSaysWhoDrivesWhom) {
  // No later line sets the axis back to 0. Over 2.5 seconds, passing 8 m takes an average above
  // 3.2 m/s.
  std::string up = WriteScript("up_", "{\"frame\": 1, \"name\": \"P1_Vertical1\", \"value\": 1}\n");
  Outcome scripted = Football("--headless --seconds 2.5 --team-a p1 --input-script " + up + " --report -");
  // Stops here on a failed run, before its output is parsed; the script file then stays behind.
  ASSERT_EQ(scripted.code, 0) << scripted.out;
  EXPECT_NE(scripted.out.find("player 1 (input script " + up + ") drives Team_A"), std::string::npos) << scripted.out;
  EXPECT_GT(FarthestRun(scripted.out, "Team_A"), 8.0) << scripted.out;

  Outcome idle = Football("--headless --seconds 2.5 --team-a p1 --report -");
  ASSERT_EQ(idle.code, 0) << idle.out;
  EXPECT_NE(idle.out.find("player 1 drives Team_A, but without a window only an --input-script plays him"),
            std::string::npos)
      << idle.out;
  std::filesystem::remove(up);
}
