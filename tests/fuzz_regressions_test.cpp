// Every input a fuzz target once failed on, kept under fuzz/regressions/
// <target>/, is played again: none may crash, hang or trip a sanitizer now.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "platform/core/log.h"

namespace {
namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptInputOfEveryTargetIsHandled) {
  fuzz::Prepare();
  ASSERT_FALSE(fuzz::Targets().empty());
  std::vector<std::string> unknown;
  std::error_code ec;
  for (const auto& dir : fs::directory_iterator(FOOTBALL_FUZZ_REGRESSIONS, ec))
    if (dir.is_directory() && !fuzz::FindTarget(dir.path().filename().string()))
      unknown.push_back(dir.path().filename().string());
  EXPECT_TRUE(unknown.empty()) << "a folder of kept inputs names no target: " << unknown.front();

  for (const fuzz::Target& target : fuzz::Targets()) {
    fs::path dir = fs::path(FOOTBALL_FUZZ_REGRESSIONS) / target.name;
    if (!fs::is_directory(dir)) continue;
    std::vector<fs::path> inputs;
    for (const auto& f : fs::directory_iterator(dir))
      if (f.is_regular_file() && f.path().filename().string()[0] != '.') inputs.push_back(f.path());
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
      SCOPED_TRACE(target.name + ": " + input.filename().string());
      std::ifstream in(input, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
  }
  engine::log::SetSink({});  // the targets keep quiet; the other tests may not
}

}  // namespace
