// --record and --replay as a user runs them: a replay gives the same report
// and the same bodies at the end as the run it recorded (computer matches, a
// person's input, a windowed run at real frame times), and damaged files,
// other versions and lost scenes are refused before anything plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "run_football.h"

namespace {

namespace fs = std::filesystem;
using football::test::Outcome;

class ReplayCli : public football::test::RunFolder {
 protected:
  // The report without what depends on the machine's speed and on drawing.
  static nlohmann::json Comparable(const std::string& file) {
    std::ifstream in(file);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object()) {
      j.erase("wall_seconds");
      j.erase("render_ms_avg");
      j.erase("render");
    }
    return j;
  }
  static std::string Read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const std::string& file, const std::string& text) { std::ofstream(file) << text; }

  // Records a run with `args`, replays it, and expects the same report.
  void ExpectSameRunWhenReplayed(const std::string& args, const std::string& env = "") {
    Outcome rec = Run(args + " --record " + Path("run.replay") + " --report " + Path("recorded.json"), env);
    ASSERT_EQ(rec.code, 0) << rec.out;
    Outcome rep = Run("--headless --replay " + Path("run.replay") + " --report " + Path("replayed.json"));
    ASSERT_EQ(rep.code, 0) << rep.out;
    EXPECT_NE(rep.out.find("as recorded"), std::string::npos) << rep.out;
    const nlohmann::json recorded = Comparable(Path("recorded.json")), replayed = Comparable(Path("replayed.json"));
    ASSERT_TRUE(recorded.is_object()) << rec.out;
    EXPECT_EQ(recorded["position_hash"].get<std::string>().size(), 16u);
    EXPECT_EQ(replayed, recorded) << args;
  }
};

TEST_F(ReplayCli, AComputerMatchReplaysToTheSameReportOnTwoSeeds) {
  for (const char* seed : {"1", "2"}) ExpectSameRunWhenReplayed(std::string("--headless --seconds 40 --seed ") + seed);
}

TEST_F(ReplayCli, APersonsScriptedMatchReplaysToTheSameReport) {
  // Player 1 runs up, sprints, kicks and passes now and then.
  std::ostringstream s;
  for (int f = 1; f < 2400; f += 120) {
    s << "{\"frame\": " << f << ", \"name\": \"P1_Vertical1\", \"value\": " << (f % 240 == 1 ? 1 : -0.5) << "}\n";
    s << "{\"frame\": " << f + 30 << ", \"name\": \"P1_RT\", \"value\": 1}\n";
    s << "{\"frame\": " << f + 60 << ", \"name\": \"P1_RT\", \"value\": 0}\n";
    s << "{\"frame\": " << f + 70 << ", \"name\": \"P1_" << (f % 360 == 1 ? "B" : "A") << "\", \"value\": 1}\n";
    s << "{\"frame\": " << f + 80 << ", \"name\": \"P1_" << (f % 360 == 1 ? "B" : "A") << "\", \"value\": 0}\n";
  }
  Write(Path("person.jsonl"), s.str());
  ExpectSameRunWhenReplayed("--headless --seconds 40 --seed 3 --team-a p1 --input-script " + Path("person.jsonl"));
  // The replay says who drove whom, from the file.
  Outcome again = Run("--headless --replay " + Path("run.replay"));
  EXPECT_NE(again.out.find("player 1 (the replay " + Path("run.replay") + ") drives Team_A"), std::string::npos)
      << again.out;
}

TEST_F(ReplayCli, AWindowedRunAtRealFrameTimesReplaysHeadless) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  // A person goes from the menu into a match, runs, pauses, goes back to the
  // menu and quits; the window runs at whatever pace the machine gives it.
  std::ostringstream s;
  auto press = [&s](int frame, const char* name) {
    s << "{\"frame\": " << frame << ", \"name\": \"" << name << "\", \"value\": 1}\n";
    s << "{\"frame\": " << frame + 1 << ", \"name\": \"" << name << "\", \"value\": 0}\n";
  };
  press(10, "P1_A");  // Play
  s << "{\"frame\": 40, \"name\": \"P1_Horizontal1\", \"value\": 1}\n{\"frame\": 100, \"name\": \"P1_Horizontal1\", "
       "\"value\": 0}\n";
  press(160, "P1_Start");  // pause
  s << "{\"frame\": 170, \"name\": \"P1_Vertical1\", \"value\": -1}\n{\"frame\": 171, \"name\": \"P1_Vertical1\", "
       "\"value\": 0}\n";
  press(180, "P1_A");  // back to the menu
  s << "{\"frame\": 200, \"name\": \"P1_Vertical1\", \"value\": 1}\n{\"frame\": 201, \"name\": \"P1_Vertical1\", "
       "\"value\": 0}\n";
  press(210, "P1_A");  // Quit
  Write(Path("menus.jsonl"), s.str());
  Write(Path("data/settings.json"), R"({"TeamA": 0, "TeamB": 2, "AdsReady": 0})");
  ExpectSameRunWhenReplayed("--input-script " + Path("menus.jsonl"),
                            "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 800x600x24'");
  const std::string replay = Read(Path("run.replay"));
  EXPECT_NE(replay.find("\"window\":true"), std::string::npos);
  EXPECT_NE(replay.find("\"TeamA\":0"), std::string::npos) << "the settings it started with";
  const nlohmann::json report = Comparable(Path("recorded.json"));
  EXPECT_EQ(report["frames"], 210) << "quit from the menu, in the frame it was pressed";
}

TEST_F(ReplayCli, AHeadlessRunReplaysInAWindow) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  // Both runners assemble the same systems: a headless run plays on in a
  // window exactly as it did without one.
  Outcome rec =
      Run("--headless --seconds 3 --seed 2 --record " + Path("run.replay") + " --report " + Path("recorded.json"));
  ASSERT_EQ(rec.code, 0) << rec.out;
  Outcome rep = Run("--replay " + Path("run.replay") + " --report " + Path("replayed.json"),
                    "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 800x600x24'");
  ASSERT_EQ(rep.code, 0) << rep.out;
  EXPECT_NE(rep.out.find("as recorded"), std::string::npos) << rep.out;
  EXPECT_EQ(Comparable(Path("replayed.json")), Comparable(Path("recorded.json")));
}

TEST_F(ReplayCli, AReplayChangedAfterRecordingDoesNotPlayAsRecorded) {
  // A run in the menus, which has no bodies at all (the focus moves down to
  // "Teams and kits", which is then pressed), and a short match.
  Write(Path("menu.jsonl"), R"({"frame": 10, "name": "P1_Vertical1", "value": -1}
{"frame": 11, "name": "P1_Vertical1", "value": 0}
{"frame": 30, "name": "P1_A", "value": 1}
{"frame": 31, "name": "P1_A", "value": 0}
)");
  Outcome menu = Run("--headless --scene MainMenu --seconds 2 --input-script " + Path("menu.jsonl") + " --record " +
                     Path("menu.replay"));
  ASSERT_EQ(menu.code, 0) << menu.out;
  Outcome match = Run("--headless --seconds 2 --record " + Path("match.replay"));
  ASSERT_EQ(match.code, 0) << match.out;
  const std::string menuText = Read(Path("menu.replay")), matchText = Read(Path("match.replay"));
  auto without = [](std::string text, const std::string& line) {
    const auto at = text.find(line + "\n");
    return at == std::string::npos ? std::string() : text.erase(at, line.size() + 1);
  };
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    return at == std::string::npos ? std::string() : text.replace(at, from.size(), to);
  };
  // The match cut after its first checkpoint and given an end record with that hash.
  const auto check = matchText.find("{\"frame\": 60, \"hash\": \"");
  ASSERT_NE(check, std::string::npos);
  const std::string hash = matchText.substr(check + std::string("{\"frame\": 60, \"hash\": \"").size(), 16);
  const std::string cut =
      matchText.substr(0, matchText.find('\n', check) + 1) + "{\"end\": 60, \"hash\": \"" + hash + "\"}\n";
  struct Case {
    const char* what;
    std::string text;
    const char* expected;
  } cases[] = {
      {"a press deleted",
       without(without(menuText, R"({"frame": 30, "name": "P1_A", "value": 1})"),
               R"({"frame": 31, "name": "P1_A", "value": 0})"),
       "did not play as recorded: the run left the recording by frame 60"},
      {"another scene to start in", replaced(menuText, "\"scene\":\"MainMenu\"", "\"scene\":\"Options\""),
       "did not play as recorded"},
      {"a setting added", replaced(menuText, "\"settings\":{}", "\"settings\":{\"AdsReady\":1}"),
       "did not play as recorded"},
      {"a frame's step stretched",
       replaced(menuText, "{\"frame\": 20, \"dt\": 0.016666668}", "{\"frame\": 20, \"dt\": 0.02}"),
       "did not play as recorded"},
      {"a click that quits",
       replaced(menuText, "{\"frame\": 3, \"dt\": 0.016666668}\n",
                "{\"frame\": 3, \"dt\": 0.016666668}\n{\"frame\": 3, \"click\": \"Screen/Quit\"}\n"),
       "stopped after 3 of its 120 frames"},
      {"a match cut short with a new end", cut, "the run's end does not match the file's end record"},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.text.empty()) << c.what << ": the change did not apply";
    Write(Path("changed.replay"), c.text);
    Outcome r = Run("--headless --replay " + Path("changed.replay"));
    EXPECT_EQ(r.code, 1) << c.what << ": " << r.out;
    EXPECT_EQ(r.out.find("as recorded\n"), std::string::npos) << c.what << ": " << r.out;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.what << ": " << r.out;
  }
  for (const char* file : {"menu.replay", "match.replay"}) {
    Outcome r = Run("--headless --replay " + Path(file));
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("as recorded"), std::string::npos) << r.out;
  }
}

TEST_F(ReplayCli, DamagedOtherVersionAndLostSceneReplaysAreRefused) {
  Outcome rec = Run("--headless --seconds 3 --record " + Path("good.replay"));
  ASSERT_EQ(rec.code, 0) << rec.out;
  const std::string good = Read(Path("good.replay"));
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::string version = std::string("\"game\":\"") + FOOTBALL_VERSION + "\"";
  Write(Path("cut.replay"), good.substr(0, good.size() / 2));
  Write(Path("old.replay"), replace(good, version, "\"game\":\"0.0.1\""));
  Write(Path("lost.replay"), replace(good, "\"scene\":\"MathController\"", "\"scene\":\"OldStadium\""));
  struct Case {
    const char* file;
    const char* expected;
  } cases[] = {
      {"cut.replay", "the replay is cut short"},
      {"old.replay", "recorded by version 0.0.1 of the game"},
      {"lost.replay", "recorded in the scene \"OldStadium\", which this game does not have"},
      {"missing.replay", "cannot read the replay"},
  };
  for (const Case& c : cases) {
    Outcome r = Run("--headless --replay " + Path(c.file) + " --report " + Path("never.json"));
    EXPECT_EQ(r.code, 2) << c.file << ": " << r.out;
    EXPECT_NE(r.out.find(Path(c.file)), std::string::npos) << "names the file: " << r.out;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(Path("never.json"))) << "nothing played";
  }
  // A replay with a frame step changed plays another match, and says so.
  Write(Path("edited.replay"), replace(good, "{\"frame\": 20, \"dt\": 0.016666668}", "{\"frame\": 20, \"dt\": 0.5}"));
  Outcome edited = Run("--headless --replay " + Path("edited.replay"));
  EXPECT_EQ(edited.code, 1) << edited.out;
  EXPECT_NE(edited.out.find("did not play as recorded: the run left the recording by frame 60"), std::string::npos)
      << edited.out;
  // The file decides the run; the command line cannot change it.
  Outcome seeded = Run("--headless --replay " + Path("good.replay") + " --seed 4");
  EXPECT_EQ(seeded.code, 2);
  EXPECT_NE(seeded.out.find("--seed cannot change it"), std::string::npos) << seeded.out;
}

}  // namespace
