// Stored integer settings: kept across runs, written whole, never lost to a bad file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/settings.h"

using engine::Settings;
namespace fs = std::filesystem;

namespace {
// Checks how Settings keeps integers in a settings.json file, and what it does when that file is
// damaged, locked, linked or impossible to replace. Most tests plant files by hand, open a
// Settings on the folder, change a value, then open a second Settings or read the raw text to see
// what reached the disk. The fixture names a folder but does not create it, so a test that plants
// files must create it first. Messages are caught or silenced by swapping the log sink, which has
// to be put back afterwards.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("settings_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};
}  // namespace

TEST_F(SettingsTest, ValuesSurviveARestartAndNoTemporaryFileIsLeft) {
  {
    // The folder does not exist yet, so reading must fall back to the defaults and the first store
    // must create it.
    Settings s(dir.string());
    EXPECT_EQ(s.GetInt("Menu"), 0);
    EXPECT_EQ(s.GetInt("Menu", 7), 7);
    s.SetInt("Menu", 1);
    s.SetInt("Other", -3);
  }
  Settings again(dir.string());
  EXPECT_EQ(again.GetInt("Menu"), 1);
  EXPECT_EQ(again.GetInt("Other"), -3);
  EXPECT_FALSE(fs::exists(dir / "settings.json.tmp"));
  again.DeleteKey("Other");
  // A second Settings reads the file while the first is still alive, so the deletion must be on
  // disk as soon as DeleteKey returns.
  EXPECT_FALSE(Settings(dir.string()).HasKey("Other"));
}

TEST_F(SettingsTest, AnUnreadableFileIsKeptAsideNotOverwritten) {
  fs::create_directories(dir);
  // Three kinds of bad file: text that is not JSON, JSON that is not an object, and an object
  // whose value is not an integer.
  for (const char* bad : {"{not json", "[1, 2]", "{\"Menu\": \"one\"}"}) {
    std::ofstream(dir / "settings.json") << bad;
    // The sink is silenced only while the bad file is read; SetSink hands back the previous one,
    // which is restored at once.
    auto old = engine::log::SetSink([](engine::log::Level, const std::string&) {});
    Settings s(dir.string());
    engine::log::SetSink(std::move(old));
    EXPECT_EQ(s.GetInt("Menu"), 0);
    ASSERT_FALSE(s.keptAside().empty()) << bad;
    std::ifstream kept(s.keptAside());
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, bad);
    s.SetInt("Menu", 2);
    EXPECT_EQ(Settings(dir.string()).GetInt("Menu"), 2);
    // Removes the kept copy so the next bad text starts without one.
    fs::remove(s.keptAside());
  }
}

namespace {
// Runs `check` as a user who may not read a file its owner locked (root may
// read anything: the check then runs in a child that drops to "nobody").
// Returns false (and skips) when no such user can be had.
bool AsUnprivilegedUser(const std::function<bool()>& check) {
  // For an ordinary user the check runs in this process. For root it runs in a forked child, so
  // variables it changes are lost to the caller and only the exit status comes back.
  if (::geteuid() != 0) return check();
  pid_t child = ::fork();
  if (child == 0) {
    // The group goes first, because after setuid the process may no longer change it. Status 77
    // reports that the drop failed, apart from 1 for a failed check; _exit skips the exit handlers
    // inherited from the test program.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(77);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Only 77 counts as "no such user". A failed check is reported as a test failure below and still
  // returns true, so the caller does not hide it behind a skip.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return false;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check failed as an unprivileged user";
  return true;
}

std::string TextOf(const fs::path& p) {
  std::ifstream in(p);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Finds ".tmp" anywhere in a name, so both "settings.json.tmp" and "settings.json.tmp-Ab12Cd"
// count. Subfolders are not searched, which is why the link test asks for each folder separately.
std::vector<std::string> Leftovers(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".tmp") != std::string::npos) out.push_back(e.path().string());
  return out;
}

struct QuietLog {
  // The sink captures this, so the object must stay where it was made. text is declared before old
  // and so already exists when the sink is installed.
  QuietLog() : old(engine::log::SetSink([this](engine::log::Level, const std::string& m) { text += m + "\n"; })) {}
  ~QuietLog() { engine::log::SetSink(std::move(old)); }
  std::string text;
  engine::log::Sink old;
};
}  // namespace

TEST_F(SettingsTest, AFileTheGameMayNotReadIsLeftAloneAndTheProblemSaid) {
  fs::create_directories(dir);
  fs::permissions(dir, fs::perms::all);  // the unprivileged user may write here, so could replace the file
  std::ofstream(dir / "settings.json") << "{\"Menu\": 2}";
  // Write permission only: neither the owner nor anyone else may read it, root excepted.
  fs::permissions(dir / "settings.json", fs::perms::owner_write);
  // The conditions are returned as one bool because an EXPECT failing in a forked child would not
  // be counted by the parent.
  bool ran = AsUnprivilegedUser([&] {
    QuietLog log;
    Settings s(dir.string());
    s.SetInt("Menu", 1);  // kept for this run only
    return s.readOnly() && s.GetInt("Menu") == 1 && s.keptAside().empty() &&
           log.text.find(
               "settings.json cannot be read (cannot open file: Permission denied); the file is left as "
               "it is") != std::string::npos;
  });
  if (!ran) GTEST_SKIP() << "no unprivileged user to try this as";
  // Reading is allowed again so that TextOf works when the tests do not run as root.
  fs::permissions(dir / "settings.json", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(TextOf(dir / "settings.json"), "{\"Menu\": 2}");
  EXPECT_TRUE(Leftovers(dir).empty());
}

TEST_F(SettingsTest, AValueBeyondAnIntIsNotTruncatedButTheFileKeptAside) {
  fs::create_directories(dir);
  // 4294967297 is 2^32 + 1, so cutting it to 32 bits would give a believable 1. The default of -1
  // below tells the two apart.
  std::ofstream(dir / "settings.json") << "{\"Menu\": 4294967297}";
  QuietLog log;
  Settings s(dir.string());
  EXPECT_EQ(s.GetInt("Menu", -1), -1);
  ASSERT_FALSE(s.keptAside().empty());
  EXPECT_EQ(TextOf(s.keptAside()), "{\"Menu\": 4294967297}");
}

TEST_F(SettingsTest, WritesUseATemporaryFileOfTheirOwnAndLeaveNoneBehind) {
  fs::create_directories(dir);
  // Another process's temporary file (here a folder, so nobody can take its
  // name) does not stop this one from storing.
  fs::create_directories(dir / "settings.json.tmp");
  {
    Settings s(dir.string());
    s.SetInt("Menu", 1);
  }
  EXPECT_EQ(Settings(dir.string()).GetInt("Menu"), 1);
  // Its name contains ".tmp", so Leftovers would count it.
  fs::remove(dir / "settings.json.tmp");
  EXPECT_TRUE(Leftovers(dir).empty());

  // The rename fails (the file became a folder meanwhile): the problem is
  // said and the temporary file removed.
  Settings s(dir.string());
  fs::remove(dir / "settings.json");
  // A file cannot be renamed over a folder. s was opened while the file was still good, so only
  // the store goes wrong.
  fs::create_directories(dir / "settings.json" / "in-the-way");
  QuietLog log;
  s.SetInt("Menu", 2);
  EXPECT_NE(log.text.find("cannot store settings in"), std::string::npos) << log.text;
  EXPECT_TRUE(Leftovers(dir).empty());
}

TEST_F(SettingsTest, ALinkedSettingsFileStaysALinkAndIsWrittenThrough) {
  fs::create_directories(dir / "dotfiles");
  std::ofstream(dir / "dotfiles" / "football.json") << "{\"Menu\": 1}";
  fs::create_directories(dir / "data");
  fs::create_symlink("../dotfiles/football.json", dir / "data" / "settings.json");
  Settings s((dir / "data").string());
  EXPECT_EQ(s.GetInt("Menu"), 1);
  s.SetInt("Menu", 2);
  EXPECT_TRUE(fs::is_symlink(dir / "data" / "settings.json"));
  EXPECT_EQ(Settings((dir / "data").string()).GetInt("Menu"), 2);
  EXPECT_NE(TextOf(dir / "dotfiles" / "football.json").find("\"Menu\": 2"), std::string::npos);
  EXPECT_TRUE(Leftovers(dir / "data").empty());
  // The folder of the link's target is checked too, since a temporary file could be made there as
  // well as beside the link.
  EXPECT_TRUE(Leftovers(dir / "dotfiles").empty());
}

TEST_F(SettingsTest, TemporaryFilesOfKilledWritesGoAtStartButNotALiveWritersOrAnyoneElses) {
  fs::create_directories(dir / "data");
  fs::create_directories(dir / "dotfiles");
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  auto leave = [&](const fs::path& p, bool old) {
    std::ofstream(p) << "{\"Me";
    if (old) fs::last_write_time(p, longAgo);
  };
  leave(dir / "data" / "settings.json.tmp-Ab12Cd", true);      // a write killed midway
  leave(dir / "data" / "settings.json.tmp-Held01", true);      // a live writer's, slow, its lock held
  leave(dir / "data" / "settings.json.tmp-New002", true);      // made this moment, lock not yet taken
  leave(dir / "data" / "settings.json.tmp-notes", true);       // not a temporary file's name
  leave(dir / "data" / "kit.json.tmp-Ab12Cd", true);           // another file's
  leave(dir / "dotfiles" / "football.json.tmp-Zz99Yy", true);  // beside the file the settings link to
  // leave() dated this file an hour back like the others. Now only its age sets it apart from
  // "Ab12Cd", which has the same form of name and no lock either.
  fs::last_write_time(dir / "data" / "settings.json.tmp-New002", fs::file_time_type::clock::now());
  std::ofstream(dir / "dotfiles" / "football.json") << "{\"Menu\": 1}";
  fs::create_symlink("../dotfiles/football.json", dir / "data" / "settings.json");
  int held = ::open((dir / "data" / "settings.json.tmp-Held01").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  // flock belongs to the opened file, not to the process, so Settings meets this lock although it
  // runs in the same process. It is held until the constructor has returned.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  Settings s((dir / "data").string());
  ::close(held);
  EXPECT_EQ(s.GetInt("Menu"), 1);
  EXPECT_FALSE(fs::exists(dir / "data" / "settings.json.tmp-Ab12Cd"));
  EXPECT_FALSE(fs::exists(dir / "dotfiles" / "football.json.tmp-Zz99Yy"));
  for (const char* kept :
       {"settings.json.tmp-Held01", "settings.json.tmp-New002", "settings.json.tmp-notes", "kit.json.tmp-Ab12Cd"})
    EXPECT_TRUE(fs::exists(dir / "data" / kept)) << kept;
}

TEST_F(SettingsTest, ABorrowedMatchReadsAndWritesAnotherMachinesValuesInMemoryOnly) {
  // Picks the keys that stay this machine's own during a borrow: "Sound" and whatever begins with
  // "Key.", which rfind at position 0 tests.
  auto own = [](const std::string& key) { return key == "Sound" || key.rfind("Key.", 0) == 0; };
  {
    Settings s(dir.string());
    s.SetInt("MatchMinutes", 10);
    s.SetInt("Level", 2);
    s.SetInt("Sound", 0);
    // The lent MatchMinutes of 3 hides the own 10, KitA appears, and the lent Sound of 1 is
    // ignored because own("Sound") is true.
    s.Borrow({{"MatchMinutes", 3}, {"Sound", 1}, {"KitA", 4}}, own);
    EXPECT_EQ(s.GetInt("MatchMinutes"), 3);
    EXPECT_EQ(s.GetInt("KitA"), 4);
    EXPECT_FALSE(s.HasKey("Level")) << "a key the other machine has not is absent, not ours";
    EXPECT_EQ(s.GetInt("Sound"), 0) << "this machine's own setting stays";
    s.SetInt("Menu", 1);  // a goal asks for an advertisement
    s.SetInt("Key.P1_A", 44);
    EXPECT_EQ(s.values(), (std::map<std::string, int>{
                              {"KitA", 4}, {"Key.P1_A", 44}, {"MatchMinutes", 3}, {"Menu", 1}, {"Sound", 0}}));
    // Menu was written during the borrow and is not an own key, so it goes with the borrowed
    // values; Key.P1_A stays and is stored.
    s.EndBorrow();
    EXPECT_EQ(s.GetInt("MatchMinutes"), 10);
    EXPECT_FALSE(s.HasKey("Menu"));
  }
  // Stored: this machine's own values and its own key, nothing borrowed.
  Settings again(dir.string());
  EXPECT_EQ(again.values(),
            (std::map<std::string, int>{{"Key.P1_A", 44}, {"Level", 2}, {"MatchMinutes", 10}, {"Sound", 0}}));
}
