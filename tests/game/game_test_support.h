#pragma once
// Shared set-up of game tests: an engine on the test data folder (or the
// game's own assets) with every game type registered.
#include <memory>
#include <string>

#include "game/register_game.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/register.h"

namespace football::test {

inline std::unique_ptr<engine::Engine> MakeEngine(const std::string& root = FOOTBALL_TEST_DATA) {
  RegisterGameTypes();
  auto e = std::make_unique<engine::Engine>(engine::EngineConfig{root, "", 1});
  engine::InstallSceneSystems(*e);
  return e;
}

inline std::unique_ptr<engine::Engine> MakeGameEngine() { return MakeEngine(FOOTBALL_ASSET_DIR); }

// Collects engine error lines while alive.
class LogCapture {
 public:
  LogCapture() {
    old_ = engine::log::SetSink([this](engine::log::Level l, const std::string& m) {
      if (l == engine::log::Level::Error) errors += m + "\n";
    });
  }
  ~LogCapture() { engine::log::SetSink(std::move(old_)); }
  std::string errors;

 private:
  engine::log::Sink old_;
};

}  // namespace football::test
