#pragma once
// A running game as the screens see it: the game's assets, stored settings in
// a throw-away folder, the game's input map driven by hand, and our local
// advertising service. The scene is whichever is current (the menus change it).
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game_test_support.h"
#include "platform/ads/local_advertising.h"

namespace football::test {

inline std::filesystem::path FreshDataDir() {
  static int made = 0;
  auto d = std::filesystem::temp_directory_path() /
           ("football_screens_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
  std::filesystem::remove_all(d);
  return d;
}

struct ScreensFixture : RunningScene {
  std::filesystem::path data;
  engine::LocalAdvertising* ads = nullptr;

  explicit ScreensFixture(bool adsDrawn = false, std::filesystem::path dir = FreshDataDir())
      : RunningScene(dir.string()), data(std::move(dir)) {
    InstallAds(adsDrawn);
  }
  ~ScreensFixture() {
    eng.reset();
    std::filesystem::remove_all(data);
  }

  // A new run of the program on the same data folder.
  void Restart(bool adsDrawn = false) {
    scene = nullptr;
    eng.reset();
    eng = MakeEngine(FOOTBALL_ASSET_DIR, data.string());
    input = &InstallInput(*eng);
    InstallAds(adsDrawn);
  }

  engine::Scene& Load(const std::string& name) { return *(scene = &eng->LoadScene(name)); }
  engine::Scene& current() const { return *eng->scene(); }
  engine::Settings& settings() const { return eng->settings(); }
  template <class T = engine::GameObject>
  T* Get(const std::string& path) const {
    return RunningScene::Get<T>(path.c_str());
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      eng->Frame(1.0f / 60.0f);
      scene = eng->scene();
    }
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
  void InstallAds(bool drawn) {
    engine::LocalAdvertising::Options o;
    o.drawn = drawn;
    o.readySetting = "AdsReady";
    auto a = std::make_unique<engine::LocalAdvertising>(*eng, o);
    ads = a.get();
    eng->AddSystem(std::move(a));
  }
};

}  // namespace football::test
