// The stored settings file: read when the game starts and written back when
// a setting changes. Whatever the file held is never lost: a file that is not
// settings is kept aside as it was.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "platform/core/settings.h"

FOOTBALL_FUZZ_TARGET(settings) {
  fuzz::Prepare();
  namespace fs = std::filesystem;
  const std::string dir = fuzz::Scratch() + "/settings";
  std::error_code ec;
  fs::remove_all(dir, ec);
  const std::string bytes = fuzz::Text(data, size);
  if (!fuzz::WriteFile(dir + "/settings.json", bytes)) return;
  {
    engine::Settings settings(dir);
    if (!settings.keptAside().empty()) {
      std::ifstream in(settings.keptAside(), std::ios::binary);
      std::stringstream kept;
      kept << in.rdbuf();
      if (kept.str() != bytes) std::abort();  // the file the player had is gone
    }
    settings.SetInt("Menu", settings.GetInt("Menu") == 1 ? 2 : 1);
  }
  engine::Settings again(dir);
  if (!again.keptAside().empty()) std::abort();  // what was written back must read back
}
