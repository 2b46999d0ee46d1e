// Where stored settings live, and the one-time move of a file from the older place.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/settings_folder.h"
#include "tests/file_bytes.h"

namespace fs = std::filesystem;
using engine::FileMove;
using engine::MoveToNewPlace;
using football::test::BytesOf;
using football::test::WriteFile;

namespace {

// Tries MoveToNewPlace on real files and XdgBaseFolder under changed environment variables. The
// move tests start from a fresh folder named after the process id, holding "old" but no "new", so
// the move has to make the new folder itself. They then check the outcome, the message and what
// stands at both places afterwards. The XDG cases do without this fixture and change the variables
// through Environment, which puts them back at the end of its scope.
class SettingsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("settings_folder_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "old");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path Old() const { return dir / "old" / "settings.json"; }
  fs::path New() const { return dir / "new" / "settings.json"; }
  fs::path dir;
};

// Sets or unsets environment variables for the life of the object.
class Environment {
 public:
  // The old value is copied into a string before Put runs, because setenv may invalidate what
  // getenv returned. Only the pointer to the name is kept, so the name must outlive this object,
  // as a literal does.
  void Set(const char* name, const std::optional<std::string>& value) {
    const char* was = std::getenv(name);
    saved_.push_back({name, was ? std::optional<std::string>(was) : std::nullopt});
    Put(name, value);
  }
  // Undone in reverse, so a name set twice ends at its first value: with "a" changed to "b" and
  // then "c", the saved values are "a", "b", and they go back as "b", "a".
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Put(it->first, it->second);
  }

 private:
  // nullopt removes the variable while "" sets it to an empty text; the XDG cases need both.
  static void Put(const char* name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace

TEST_F(SettingsFolderTest, TheOldFileMovesWithItsBytesAndModeAndItsEmptyFolderGoes) {
  const std::string bytes = "{\n  \"Menu\":   2,\n\"Kit\": 1}\n";
  WriteFile(Old(), bytes);
  // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so a mode that was
  // not carried over would show.
  fs::permissions(Old(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  FileMove m = MoveToNewPlace(Old(), New());
  EXPECT_EQ(m.outcome, FileMove::kMoved) << m.message;
  EXPECT_NE(m.message.find(Old().string() + " to " + New().string()), std::string::npos) << m.message;
  EXPECT_EQ(BytesOf(New()), bytes);
  EXPECT_EQ(fs::status(New()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_FALSE(fs::exists(dir / "old"));
  // Moved once: the next start finds nothing to do.
  EXPECT_EQ(MoveToNewPlace(Old(), New()).outcome, FileMove::kNothing);
}

TEST_F(SettingsFolderTest, AMoveCutShortIsFinishedAndTwoDifferentFilesAreBothKept) {
  // A crash after the new name was made and before the old one went: the
  // same bytes at both places (one file under two names, or a whole copy).
  for (bool hardLink : {true, false}) {
    WriteFile(Old(), "{\"Menu\": 1}");
    fs::create_directories(New().parent_path());
    if (hardLink)
      fs::create_hard_link(Old(), New());
    else
      fs::copy_file(Old(), New());
    FileMove m = MoveToNewPlace(Old(), New());
    EXPECT_EQ(m.outcome, FileMove::kFinished) << m.message;
    EXPECT_FALSE(fs::exists(Old()));
    EXPECT_EQ(BytesOf(New()), "{\"Menu\": 1}");
    // Clears the new name for the second pass: create_hard_link and copy_file both fail when their
    // target exists.
    fs::remove(New());
  }
  // An older version of the game wrote the old place again after the move:
  // nothing is lost, the new file is the one used.
  WriteFile(Old(), "{\"Menu\": 1}");
  WriteFile(New(), "{\"Menu\": 3}");
  FileMove m = MoveToNewPlace(Old(), New());
  EXPECT_EQ(m.outcome, FileMove::kBothKept);
  EXPECT_NE(m.message.find("is not used"), std::string::npos) << m.message;
  EXPECT_EQ(BytesOf(Old()), "{\"Menu\": 1}");
  EXPECT_EQ(BytesOf(New()), "{\"Menu\": 3}");
}

TEST_F(SettingsFolderTest, ALinkedFileStillPointsWhereItDidAndOddPlacesAreLeftAlone) {
  WriteFile(dir / "dotfiles" / "football.json", "{\"Menu\": 4}");
  // A relative link is resolved from the folder it lies in. "old" and "new" are both directly
  // below dir, so "../dotfiles/football.json" reaches the same file from either.
  fs::create_symlink("../dotfiles/football.json", Old());
  FileMove m = MoveToNewPlace(Old(), New());
  EXPECT_EQ(m.outcome, FileMove::kMoved) << m.message;
  ASSERT_TRUE(fs::is_symlink(New()));
  EXPECT_EQ(BytesOf(New()), "{\"Menu\": 4}");
  // symlink_status looks at the link itself; a plain exists() follows it and would also be false
  // for a link left dangling.
  EXPECT_FALSE(fs::exists(fs::symlink_status(Old())));

  // Both places one folder (XDG_DATA_HOME and XDG_CONFIG_HOME the same): no move.
  WriteFile(dir / "same" / "settings.json", "{}");
  // The second path takes a detour through "..", so comparing the two as text would not show that
  // they are one file.
  EXPECT_EQ(MoveToNewPlace(dir / "same" / "settings.json", dir / "same" / ".." / "same" / "settings.json").outcome,
            FileMove::kNothing);
  EXPECT_EQ(BytesOf(dir / "same" / "settings.json"), "{}");
  // Not a file: said, and left as it is.
  fs::create_directories(Old());
  // Another target is used here because New() still holds the link moved above.
  m = MoveToNewPlace(Old(), dir / "elsewhere" / "settings.json");
  EXPECT_EQ(m.outcome, FileMove::kFailed);
  EXPECT_NE(m.message.find("not a file"), std::string::npos) << m.message;
  EXPECT_TRUE(fs::is_directory(Old()));
}

TEST_F(SettingsFolderTest, AcrossFileSystemsTheFileIsCopiedWholeThenTheOldOneRemoved) {
  // A rename cannot cross file systems, which forces the copying way. /dev/shm is usually a memory
  // file system apart from the temporary folder; the device numbers below confirm it.
  const fs::path other = fs::path("/dev/shm") / ("settings_folder_test_" + std::to_string(::getpid()));
  struct stat a {
  }, b{};
  if (::stat(dir.c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev ||
      ::access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no second file system to move across";
  fs::remove_all(other);
  const std::string bytes = "{\"Menu\": 5}\n";
  WriteFile(Old(), bytes);
  // Mode 0604 lets others read but not the group, a mix that a default mode is unlikely to give by
  // chance.
  fs::permissions(Old(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  FileMove m = MoveToNewPlace(Old(), other / "football" / "settings.json");
  EXPECT_EQ(m.outcome, FileMove::kMoved) << m.message;
  EXPECT_EQ(BytesOf(other / "football" / "settings.json"), bytes);
  EXPECT_EQ(fs::status(other / "football" / "settings.json").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_FALSE(fs::exists(Old()));
  // The whole folder is listed, so a partial or temporary copy left beside the finished file fails
  // the test.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(other / "football")) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"settings.json"});
  // TearDown removes only dir, so this second folder has to be removed here.
  fs::remove_all(other);
}

TEST(XdgBaseFolder, AbsolutePathsCountAndRelativeOnesAreIgnored) {
  // nullopt stands for an unset variable. An empty expected text means that neither variable gave
  // an absolute path.
  struct Case {
    std::optional<std::string> xdg, home;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"/x/config", "/home/u", "/x/config"}, {std::nullopt, "/home/u", "/home/u/.config"},
      {"", "/home/u", "/home/u/.config"},    {"relative/config", "/home/u", "/home/u/.config"},
      {"relative/config", std::nullopt, ""}, {std::nullopt, "relative-home", ""},
      {std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so its destructor restores both variables before the next one
    // starts.
    Environment env;
    env.Set("XDG_CONFIG_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(engine::XdgBaseFolder("XDG_CONFIG_HOME", ".config"), c.expected)
        << "XDG_CONFIG_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
  }
}
