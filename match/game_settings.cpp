/*
 * Reads and writes integer settings through the current engine's store, looked up afresh on each
 * call, so without an engine a read gives the caller's default and a write is dropped.
 */
#include "match/game_settings.h"

#include "platform/core/engine.h"

namespace football::settings {

std::string KeyBinding(const std::string& inputName) { return "Key." + inputName; }

bool IsMachineSetting(const std::string& key) {
  for (const char* own : {kSound, kFullScreen, kWindowWidth, kWindowHeight, kOnlinePort, kLanguage})
    if (key == own) return true;
  // An empty name leaves the bare prefix, so "Key.P1_A" matches at position 0.
  return key.rfind(KeyBinding(""), 0) == 0;
}

engine::Settings* Store() {
  engine::Engine* e = engine::Engine::Current();
  return e ? &e->settings() : nullptr;
}

int Get(const char* key, int defaultValue) {
  engine::Settings* s = Store();
  return s ? s->GetInt(key, defaultValue) : defaultValue;
}

void Set(const char* key, int value) {
  if (engine::Settings* s = Store()) s->SetInt(key, value);
}

}  // namespace football::settings
