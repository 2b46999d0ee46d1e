#include "app/services.h"

#include <memory>

#include "match/game_settings.h"
#include "platform/ads/local_advertising.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/hud/hud_layer.h"
#include "platform/window/window_system.h"

namespace app {

void InstallAdvertising(engine::Engine& eng, engine::WindowSystem* window, bool shown) {
  engine::LocalAdvertising::Options o;
  o.drawn = shown;
  o.readySetting = football::settings::kAdsReady;
  o.headline = "ads.headline";
  o.message = "ads.message";
  o.closeHint = "ads.close_hint";
  o.closesIn = "ads.closes_in";
  // At most one card a minute, and never two without play between them.
  o.minSecondsBetween = 60.0f;
  o.minPlaySecondsBetween = 20.0f;
  auto ads = std::make_unique<engine::LocalAdvertising>(eng, o);
  engine::LocalAdvertising* raw = ads.get();
  // After the input system: the card takes the frame's keys first.
  eng.AddSystem(std::move(ads));
  if (!window) return;
  window->hud().AddOverlay([raw](engine::OverlayPainter& p) { raw->Draw(p); });
  window->hud().SetPointerBlocker([raw] { return raw->IsShowing(); });
}

void InstallSound(engine::Engine& eng) {
  engine::Engine::Scope scope(eng);  // the mixer becomes the engine's
  engine::AudioSystem::Options o;
  o.soundSetting = football::settings::kSound;
  std::string why;
  auto audio = engine::AudioSystem::Open(o, &why);
  if (!audio) {
    engine::log::Info("sound: " + why + "; playing silent");
    return;
  }
  engine::log::Info("sound: " + audio->driverName());
  eng.AddSystem(std::move(audio));
}

}  // namespace app
