// Stored integer settings: kept across runs, written whole, never lost to a bad file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/settings.h"

using engine::Settings;
namespace fs = std::filesystem;

namespace {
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
  EXPECT_FALSE(Settings(dir.string()).HasKey("Other"));
}

TEST_F(SettingsTest, AnUnreadableFileIsKeptAsideNotOverwritten) {
  fs::create_directories(dir);
  for (const char* bad : {"{not json", "[1, 2]", "{\"Menu\": \"one\"}"}) {
    std::ofstream(dir / "settings.json") << bad;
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
    fs::remove(s.keptAside());
  }
}
