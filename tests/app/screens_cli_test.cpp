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
    r.outcome = FootballIn(dir / "data", "--headless " + args + " --input-script " + path + " --report " +
                                             report.string());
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
  s.Push(10, "P1_Vertical1", -1).Press(20, "P1_A");  // down to "Teams and kits", press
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
  Outcome r = FootballIn(dir / "data", "--screenshot " + shot.string() + " --frames 3",
                         "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
  if (r.code != 0 && r.out.find("no window") != std::string::npos) GTEST_SKIP() << r.out;
  ASSERT_EQ(r.code, 0) << r.out;
  // The picture's size is in its header (a screenshot is never full screen).
  std::ifstream png(shot, std::ios::binary);
  unsigned char header[24] = {};
  png.read(reinterpret_cast<char*>(header), sizeof header);
  auto be32 = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  EXPECT_EQ(be32(16), 480);
  EXPECT_EQ(be32(20), 320);
}
