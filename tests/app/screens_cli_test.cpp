// The screens as a person goes through them, driven by an input script: the
// start menu, the team choice, the match and back, with the settings the run
// leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_football.h"

namespace {

namespace fs = std::filesystem;
using football::test::FootballIn;
using football::test::Outcome;

// An input script written frame by frame.
class Script {
 public:
  Script() = default;
  Script(const Script& other) { text_ << other.text_.str(); }
  // A button held for one frame.
  Script& Press(long frame, const std::string& name) {
    Line(frame, name, 1);
    Line(frame + 1, name, 0);
    return *this;
  }
  // A stick pushed for one frame (-1 or 1).
  Script& Push(long frame, const std::string& axis, int value) {
    Line(frame, axis, value);
    Line(frame + 1, axis, 0);
    return *this;
  }
  std::string Save(const fs::path& path) const {
    std::ofstream(path) << text_.str();
    return path.string();
  }

 private:
  void Line(long frame, const std::string& name, int value) {
    text_ << "{\"frame\": " << frame << ", \"name\": \"" << name << "\", \"value\": " << value << "}\n";
  }
  std::ostringstream text_;
};

struct RunResult {
  Outcome outcome;
  nlohmann::json report;
  nlohmann::json settings;
  // The scene events, in order.
  std::vector<std::string> scenes() const {
    std::vector<std::string> out;
    for (const auto& e : report["events"])
      if (e["type"] == "scene") out.push_back(e["name"]);
    return out;
  }
  long FrameOf(const std::string& type, const std::string& name = "", int nth = 0) const {
    for (const auto& e : report["events"])
      if (e["type"] == type && (name.empty() || e.value("name", "") == name) && nth-- == 0) return e["frame"];
    return -1;
  }
  const nlohmann::json* Event(const std::string& type, const std::string& name = "") const {
    for (const auto& e : report["events"])
      if (e["type"] == type && (name.empty() || e.value("name", "") == name)) return &e;
    return nullptr;
  }
};

class ScreensCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("football_screens_cli_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  void Store(const nlohmann::json& settings) { std::ofstream(dir / "data" / "settings.json") << settings.dump(); }

  RunResult Play(const Script& script, const std::string& args) {
    RunResult r;
    std::string path = script.Save(dir / "script.jsonl");
    fs::path report = dir / "report.json";
    fs::remove(report);
    r.outcome =
        FootballIn(dir / "data", "--headless " + args + " --input-script " + path + " --report " + report.string());
    std::ifstream in(report);
    if (in) r.report = nlohmann::json::parse(in, nullptr, false);
    std::ifstream s(dir / "data" / "settings.json");
    if (s) r.settings = nlohmann::json::parse(s, nullptr, false);
    return r;
  }

  fs::path dir;
};

// From the start menu to the team screen: Team_A played by player 1 in the
// white kit, then the match.
Script ChooseTeamsAndPlay() {
  Script s;
  s.Push(4, "P1_Vertical1", -1)
      .Push(10, "P1_Vertical1", -1)
      .Press(20, "P1_A");  // past "Play online" to "Teams and kits"
  // Team_A's driver: player 2, the computer, player 1 again.
  s.Press(30, "P1_A").Press(40, "P1_A").Press(50, "P1_A");
  s.Push(60, "P1_Vertical1", -1).Push(70, "P1_Horizontal1", 1);  // the kit: one on, over Team_B's blue
  s.Push(80, "P2_Vertical1", -1).Push(90, "P2_Vertical1", -1).Push(100, "P2_Vertical1", -1);  // down to "Play"
  s.Press(110, "P2_Start");
  return s;
}

}  // namespace

TEST_F(ScreensCli, TheMenusChoicesAreStoredAndTheMatchPlaysThem) {
  RunResult r = Play(ChooseTeamsAndPlay(), "--scene MainMenu --seconds 3");
  ASSERT_EQ(r.outcome.code, 0) << r.outcome.out;
  EXPECT_EQ(r.scenes(), (std::vector<std::string>{"MainMenu", "SelectTeam", "MathController"}));
  ASSERT_TRUE(r.settings.is_object()) << r.outcome.out;
  EXPECT_EQ(r.settings.value("TeamA", -1), 0);
  EXPECT_EQ(r.settings.value("KitA", -1), 2);
  EXPECT_EQ(r.settings.value("Menu", -1), 0) << "the advertisement asked for by \"Play\" was served";
  const nlohmann::json* match = r.Event("scene", "MathController");
  ASSERT_TRUE(match);
  EXPECT_EQ((*match)["frame"], 110) << "loaded at the end of the frame \"Play\" was pressed in";
  EXPECT_EQ((*match)["teams"]["Team_A"], "Controller1");
  EXPECT_EQ((*match)["teams"]["Team_B"], "ControllerCPU");
}

TEST_F(ScreensCli, TheCommandLineOverridesTheStoredChoiceInEveryMatch) {
  Store({{"TeamA", 2}, {"TeamB", 2}});
  Script s;
  s.Press(10, "P1_A");  // "Play"
  RunResult r = Play(s, "--scene MainMenu --team-b p2 --seconds 1");
  ASSERT_EQ(r.outcome.code, 0) << r.outcome.out;
  const nlohmann::json* match = r.Event("scene", "MathController");
  ASSERT_TRUE(match) << r.report.dump();
  EXPECT_EQ((*match)["teams"]["Team_A"], "ControllerCPU") << "stored";
  EXPECT_EQ((*match)["teams"]["Team_B"], "Controller2") << "--team-b";
  EXPECT_EQ(r.settings.value("TeamB", -1), 2) << "the command line does not change what is stored";
}

TEST_F(ScreensCli, TheWindowOpensAtTheStoredSize) {
  Store({{"WindowWidth", 480}, {"WindowHeight", 320}, {"FullScreen", 1}});
  fs::path shot = dir / "shot.png";
  // Mesa's software driver keeps a little of a window's context for good and
  // is unloaded by the time a sanitizer build looks for leaks: that run does
  // not look (the tests' own window checks name the driver instead).
  Outcome r = FootballIn(dir / "data", "--screenshot " + shot.string() + " --frames 3",
                         "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
  if (r.code != 0 && r.out.find("no window") != std::string::npos) GTEST_SKIP() << r.out;
  ASSERT_EQ(r.code, 0) << r.out;
  // The picture's size is in its header (a screenshot is never full screen).
  std::ifstream png(shot, std::ios::binary);
  unsigned char header[24] = {};
  png.read(reinterpret_cast<char*>(header), sizeof header);
  auto be32 = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  EXPECT_EQ(be32(16), 480);
  EXPECT_EQ(be32(20), 320);
}

// The whole way a person goes: the menu, the team screen, a match until a
// goal, play on after it, pause, back to the menu, quit; and the request the
// quit left is served when the game next starts. The goal's frame comes from a
// first run: the same inputs play the same match.
TEST_F(ScreensCli, FromTheMenuToAGoalThePauseAndBackToQuit) {
  const Script toMatch = ChooseTeamsAndPlay();
  RunResult first = Play(toMatch, "--scene MainMenu --seconds 180 --seed 4");
  ASSERT_EQ(first.outcome.code, 0) << first.outcome.out;
  const long goal = first.FrameOf("goal");
  ASSERT_GT(goal, 110) << "no goal in three minutes: " << first.report.dump();
  // "Play" and the goal each asked for one; the service shows one a minute at
  // most, and the goal (seed 4) came well within a minute of "Play".
  ASSERT_LT(goal - 110, 3600);
  EXPECT_EQ(first.report["advertisements"]["video"], 1) << "the one \"Play\" asked for, the goal's paced away";
  fs::remove(dir / "data" / "settings.json");

  Script path = toMatch;
  path.Press(goal + 60, "P1_Back");                                     // any button plays on
  path.Press(goal + 200, "P1_Start");                                   // pause
  path.Push(goal + 220, "P1_Vertical1", -1).Press(goal + 230, "P1_A");  // "Back to the menu"
  path.Push(goal + 250, "P1_Vertical1", 1).Press(goal + 260, "P1_A");   // up round to "Quit"
  RunResult r = Play(path, "--scene MainMenu --seconds 180 --seed 4");
  ASSERT_EQ(r.outcome.code, 0) << r.outcome.out;
  EXPECT_EQ(r.scenes(), (std::vector<std::string>{"MainMenu", "SelectTeam", "MathController", "MainMenu"}));
  EXPECT_EQ(r.FrameOf("goal"), goal) << "the same match";
  EXPECT_EQ(r.FrameOf("scene", "MainMenu", 1), goal + 230) << "the pause panel's second button";
  EXPECT_EQ(r.report["frames"], goal + 260) << "quit from the menu";
  // Time ran from the continue to the pause (140 frames), stood still while
  // paused, and ran again in the menu (30 frames): nothing stayed frozen.
  const double atGoal = first.report["game_seconds"];
  EXPECT_NEAR(r.report["game_seconds"].get<double>() - atGoal, 170.0 / 60.0, 0.02) << r.report.dump();
  EXPECT_EQ(r.settings.value("TeamA", -1), 0);
  EXPECT_EQ(r.settings.value("KitA", -1), 2);
  EXPECT_EQ(r.settings.value("Menu", -1), 1) << "Quit asks for an advertisement it cannot show any more";

  RunResult next = Play(Script(), "--scene MainMenu --seconds 0.5");
  ASSERT_EQ(next.outcome.code, 0) << next.outcome.out;
  EXPECT_EQ(next.settings.value("Menu", -1), 0) << "served (or dropped) when the game next runs";
}
