#pragma once
// A running game as the screens see it: the game's assets, stored settings in
// a throw-away folder, the game's input map driven by hand, and our local
// advertising service.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "control/input_names.h"
#include "game_test_support.h"
#include "platform/ads/local_advertising.h"
#include "platform/input/input_system.h"

namespace football::test {

struct ScreensFixture {
  std::filesystem::path data;
  std::unique_ptr<engine::Engine> eng;
  engine::InputSystem* input = nullptr;
  engine::LocalAdvertising* ads = nullptr;

  explicit ScreensFixture(bool adsDrawn = false) {
    static int made = 0;
    data = std::filesystem::temp_directory_path() /
           ("football_screens_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
    std::filesystem::remove_all(data);
    Start(adsDrawn);
  }
  ~ScreensFixture() {
    eng.reset();
    std::filesystem::remove_all(data);
  }

  // A new run of the program on the same data folder.
  void Restart(bool adsDrawn = false) {
    eng.reset();
    Start(adsDrawn);
  }

  engine::Scene& Load(const std::string& name) { return eng->LoadScene(name); }
  engine::Scene& scene() const { return *eng->scene(); }
  engine::Settings& settings() const { return eng->settings(); }
  template <class T = engine::GameObject>
  T* Get(const std::string& path) const {
    engine::GameObject* g = scene().Find(path);
    if constexpr (std::is_same_v<T, engine::GameObject>)
      return g;
    else
      return g ? g->GetComponent<T>() : nullptr;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) eng->Frame(1.0f / 60.0f);
  }
  void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }
  // Holds a named input for one frame, then lets go.
  void Press(const std::string& name, float value = 1.0f) {
    Set(name, value);
    Step();
    Set(name, 0.0f);
  }
  void Set(const std::string& name, float value) {
    input->state().SetScripted(input->state().map().IndexOf(name), value);
  }
  void Key(engine::KeyCode key) {
    input->state().KeyChanged(key, true);
    Step();
    input->state().KeyChanged(key, false);
  }

 private:
  void Start(bool adsDrawn) {
    RegisterGameTypes();
    eng = std::make_unique<engine::Engine>(engine::EngineConfig{FOOTBALL_ASSET_DIR, data.string(), 1});
    engine::InstallSceneSystems(*eng);
    const auto& names = RequiredInputNames();
    auto map = engine::InputMap::Load(eng->assets(), "input/input_map.json", {names.buttons, names.axes});
    auto in = std::make_unique<engine::InputSystem>(std::move(map));
    input = in.get();
    eng->AddSystem(std::move(in));
    engine::LocalAdvertising::Options o;
    o.drawn = adsDrawn;
    o.readySetting = "AdsReady";
    auto a = std::make_unique<engine::LocalAdvertising>(*eng, o);
    ads = a.get();
    eng->AddSystem(std::move(a));
    engine::Time::setTimeScale(1.0f);
  }
};

}  // namespace football::test
