#include "app/game_folders.h"

#include <filesystem>

#include "platform/core/settings.h"
#include "platform/core/settings_folder.h"

namespace fs = std::filesystem;

namespace app {
namespace {

bool IsDataFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p / "scenes", ec);
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

}  // namespace

std::string ProgramFile(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.string();
  // A bare name was found on the PATH and says nothing of where the file is.
  if (argv0 && fs::path(argv0).has_parent_path()) return fs::weakly_canonical(argv0, ec).string();
  return "";
}

DataFolder FindDataFolder(const std::string& program) {
  DataFolder found;
  if (program.empty()) return found;
  std::error_code ec;
  const fs::path bin = fs::weakly_canonical(program, ec).parent_path();
  for (const fs::path& p : {(bin / FOOTBALL_DATA_FROM_BIN).lexically_normal(), bin / "assets"}) {
    found.tried.push_back(p.string());
    if (IsDataFolder(p)) {
      found.path = p.string();
      return found;
    }
  }
  // The program as built, before it is installed, plays from the sources.
  if (SameFolder(bin, FOOTBALL_BUILD_DIR)) {
    found.tried.push_back(FOOTBALL_ASSET_DIR);
    if (IsDataFolder(FOOTBALL_ASSET_DIR)) found.path = FOOTBALL_ASSET_DIR;
  }
  return found;
}

std::string SettingsFolder() { return engine::FindSettingsFolder(kFolderName, engine::Settings::kFileName); }

}  // namespace app
