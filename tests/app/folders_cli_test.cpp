// The program as a user starts it, without --data-dir or --assets: where it
// keeps the settings and where it finds its data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_football.h"
#include "tests/file_bytes.h"

namespace fs = std::filesystem;
using football::test::BytesOf;
using football::test::Outcome;
using football::test::RunCommand;
using football::test::WriteFile;

namespace {

// A throw-away home and a working folder inside the test's own folder.
class FoldersCli : public football::test::RunFolder {
 protected:
  void SetUp() override {
    RunFolder::SetUp();
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "work");
  }
  // Runs the program from work/ with only the given XDG variables and HOME.
  Outcome Start(const std::string& env, const std::string& args = "--headless --seconds 0.1 --verbose") const {
    return RunCommand("cd " + (dir / "work").string() + " && env -u HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME " + env +
                      " " + FOOTBALL_BINARY + " " + args);
  }
  fs::path Home() const { return dir / "home"; }
};

}  // namespace

TEST_F(FoldersCli, ASettingsFileAtTheOldPlaceIsMovedUnchangedAtTheFirstStart) {
  // Bytes the game would never write itself, so that a rewrite would show.
  const std::string bytes = "{ \"Menu\" : 0,\n\t\"Kept\": 7 }\n";
  const fs::path old = Home() / ".local/share/football/settings.json";
  const fs::path now = Home() / ".config/football/settings.json";
  WriteFile(old, bytes);
  Outcome r = Start("HOME=" + Home().string());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("stored settings moved from " + old.string() + " to " + now.string()), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("stored settings in " + now.string()), std::string::npos) << r.out;
  EXPECT_EQ(BytesOf(now), bytes);
  EXPECT_FALSE(fs::exists(old));

  // The same with the XDG folders named.
  WriteFile(dir / "data/football/settings.json", bytes);
  r = Start("HOME=" + Home().string() + " XDG_DATA_HOME=" + Path("data") + " XDG_CONFIG_HOME=" + Path("config"));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(BytesOf(dir / "config/football/settings.json"), bytes);
  EXPECT_FALSE(fs::exists(dir / "data/football/settings.json"));
}

TEST_F(FoldersCli, RelativeXdgPathsAreIgnored) {
  // Relative to the working folder, they would put the settings wherever the
  // game happens to be started.
  WriteFile(dir / "work/rel-data/football/settings.json", "{\"Menu\": 0, \"Mark\": 2}");
  WriteFile(Home() / ".local/share/football/settings.json", "{\"Menu\": 0, \"Mark\": 1}");
  Outcome r = Start("HOME=" + Home().string() + " XDG_CONFIG_HOME=rel-config XDG_DATA_HOME=rel-data");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("stored settings in " + (Home() / ".config/football/settings.json").string()), std::string::npos)
      << r.out;
  EXPECT_EQ(BytesOf(Home() / ".config/football/settings.json"), "{\"Menu\": 0, \"Mark\": 1}");
  EXPECT_EQ(BytesOf(dir / "work/rel-data/football/settings.json"), "{\"Menu\": 0, \"Mark\": 2}");
  EXPECT_FALSE(fs::exists(dir / "work/rel-config"));
}

TEST_F(FoldersCli, WithNoHomeTheGameSaysItCannotStoreSettingsAndPlaysOn) {
  for (const std::string env : {"", "HOME=relative-home XDG_CONFIG_HOME=relative-config"}) {
    Outcome r = Start(env, "--headless --seconds 1 --verbose --report -");
    ASSERT_EQ(r.code, 0) << env << "\n" << r.out;
    EXPECT_NE(r.out.find("there is no folder to store settings in"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("stored settings in memory"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"score\""), std::string::npos) << r.out;
    // Nothing landed in the working folder.
    EXPECT_TRUE(fs::is_empty(dir / "work")) << env;
  }
}

TEST_F(FoldersCli, AnInstalledTreeFindsItsOwnDataAndNeverTheSourceTrees) {
  // The program copied into a tree of its own, as installed, anywhere.
  const fs::path tree = dir / "tree";
  fs::create_directories(tree / "bin");
  fs::create_directories(tree / "share");
  fs::copy_file(FOOTBALL_BINARY, tree / "bin/football");
  fs::create_directory_symlink(FOOTBALL_ASSET_DIR, tree / "share/football");
  const std::string run = "HOME=" + Home().string() + " PATH=" + (tree / "bin").string() + ":/usr/bin:/bin";
  // Started by name through the PATH, from another folder.
  Outcome r =
      RunCommand("cd " + (dir / "work").string() + " && env " + run + " football --headless --seconds 0.1 --verbose");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("data folder " + (tree / "share/football").string() + ";"), std::string::npos) << r.out;

  // Without its data it says where it looked, and plays nothing from the sources.
  fs::remove(tree / "share/football");
  r = RunCommand("cd " + (dir / "work").string() + " && env " + run + " football --headless --seconds 0.1");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("cannot find the game's data (a folder holding scenes/); looked in:\n  " +
                       (tree / "share/football").string() + "\n  " + (tree / "bin/assets").string() + "\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("--assets DIR"), std::string::npos) << r.out;
}
