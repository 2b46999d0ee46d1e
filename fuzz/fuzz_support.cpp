/*
 * Sets up one scratch folder per process with a copy of the game's data, and builds input maps and
 * engines on that copy. Prepare must run first, because the paths the other helpers use are empty
 * until then. The folder is removed when the process exits normally.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "control/input_names.h"
#include "game/register_game.h"
#include "platform/assets/asset_database.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_map.h"
#include "platform/register.h"

namespace fuzz {
namespace {
namespace fs = std::filesystem;

std::string g_scratch;
std::string g_assets;

void RemoveScratch() {
  // The error code keeps a failed removal from throwing during exit.
  std::error_code ec;
  if (!g_scratch.empty()) fs::remove_all(g_scratch, ec);
}

}  // namespace

void Prepare() {
  // A scratch path that is already set marks the work as done, so each target can call this on
  // every input.
  if (!g_scratch.empty()) return;
  football::RegisterGameTypes();
  engine::log::SetSink([](engine::log::Level, const std::string&) {});
  // The process id keeps fuzzers running side by side out of each other's files.
  g_scratch = (fs::temp_directory_path() / ("football-fuzz-" + std::to_string(::getpid()))).string();
  g_assets = g_scratch + "/assets";
  std::error_code ec;
  // Clears what an earlier process with the same id may have left, which would make the copy below
  // fail on existing files.
  fs::remove_all(g_scratch, ec);
  fs::create_directories(g_scratch);
  fs::copy(FOOTBALL_ASSET_DIR, g_assets, fs::copy_options::recursive);
  std::atexit(RemoveScratch);
}

const std::string& AssetCopy() { return g_assets; }

const engine::InputMap& GameInputMap() {
  // Loaded at the first call and kept, so Prepare must come before that call.
  static const engine::InputMap map = [] {
    engine::AssetDatabase assets(AssetCopy());
    const auto& names = football::RequiredInputNames();
    return engine::InputMap::Load(assets, "input/input_map.json", {names.buttons, names.axes});
  }();
  return map;
}
const std::string& Scratch() { return g_scratch; }

std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  // A failure here is not reported by itself; the stream then fails to open and the result is
  // false.
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::unique_ptr<engine::Engine> MakeEngine() {
  auto e = std::make_unique<engine::Engine>(engine::EngineConfig{g_assets, "", 1});
  engine::InstallSceneSystems(*e);
  return e;
}

void RunFrames(engine::Engine& engine, int frames) {
  for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Frame(1.0f / 60.0f);
}

}  // namespace fuzz
