// The HUD's font is found through fontconfig, wherever the system keeps it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/fonts.h"

namespace fs = std::filesystem;
using namespace engine;

TEST(FontsTest, TheHudFontIsWhereFontconfigSaysNotAtAFixedPath) {
  const std::string installed = fonts::HudFont();
  if (installed.empty()) GTEST_SKIP() << "fontconfig finds no HUD font (package " << fonts::kPackage << ")";
  EXPECT_TRUE(fs::is_regular_file(installed)) << installed;

  // A system that keeps its fonts elsewhere: only a copy in a folder of our own.
  fs::path dir = fs::temp_directory_path() / ("fonts_test_" + std::to_string(::getpid()));
  fs::create_directories(dir / "fonts");
  fs::copy_file(installed, dir / "fonts" / "Moved.ttf");
  std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir / "fonts").string()
                                    << "</dir><cachedir>" << (dir / "cache").string() << "</cachedir></fontconfig>\n";
  const char* old = std::getenv("FONTCONFIG_FILE");
  std::string previous = old ? old : "";
  ::setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
  std::string found = fonts::FindTrueType("DejaVu Sans:style=Book");
  if (old)
    ::setenv("FONTCONFIG_FILE", previous.c_str(), 1);
  else
    ::unsetenv("FONTCONFIG_FILE");
  fs::remove_all(dir);
  EXPECT_EQ(found, (dir / "fonts" / "Moved.ttf").string());
}
