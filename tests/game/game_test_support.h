#pragma once
// Shared set-up of game tests: an engine on the test data folder (or the
// game's own assets) with every game type registered.
#include <memory>
#include <string>
#include <type_traits>

#include "control/input_names.h"
#include "game/register_game.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/register.h"

namespace football::test {

// `dataDir` empty: stored settings live in memory only.
inline std::unique_ptr<engine::Engine> MakeEngine(const std::string& root = FOOTBALL_TEST_DATA,
                                                  const std::string& dataDir = "") {
  RegisterGameTypes();
  auto e = std::make_unique<engine::Engine>(engine::EngineConfig{root, dataDir, 1});
  engine::InstallSceneSystems(*e);
  return e;
}

inline std::unique_ptr<engine::Engine> MakeGameEngine() { return MakeEngine(FOOTBALL_ASSET_DIR); }

// The game's input map on no device: tests press keys through the returned
// system's state (they count from the next frame).
inline engine::InputSystem& InstallInput(engine::Engine& e) {
  const auto& names = RequiredInputNames();
  auto map = engine::InputMap::Load(e.assets(), "input/input_map.json", {names.buttons, names.axes});
  auto sys = std::make_unique<engine::InputSystem>(std::move(map));
  engine::InputSystem& ref = *sys;
  e.AddSystem(std::move(sys));
  return ref;
}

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

namespace football::test {

// A running scene on the game's assets, with the game's input map on no
// device (keys are pressed through `input->state()`).
struct RunningScene {
  RunningScene() = default;
  // With stored settings in `dataDir`.
  explicit RunningScene(const std::string& dataDir) : eng(MakeEngine(FOOTBALL_ASSET_DIR, dataDir)) {}

  std::unique_ptr<engine::Engine> eng = MakeGameEngine();
  engine::InputSystem* input = &InstallInput(*eng);
  engine::Scene* scene = nullptr;

  template <class T = engine::GameObject>
  T* Get(const char* name) const {
    engine::GameObject* g = scene->Find(name);
    if constexpr (std::is_same_v<T, engine::GameObject>)
      return g;
    else
      return g ? g->GetComponent<T>() : nullptr;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) eng->Frame(1.0f / 60.0f);
  }
  void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }
};

// The small pitch of tests/data/scenes/small_pitch.json: two players a side.
struct SmallPitch : RunningScene {
  SmallPitch() { scene = &eng->LoadSceneFromPath(FOOTBALL_TEST_DATA "/scenes/small_pitch.json"); }
};

// The match scene as shipped.
struct MatchPitch : RunningScene {
  MatchPitch() { scene = &eng->LoadScene("MathController"); }
};

}  // namespace football::test
