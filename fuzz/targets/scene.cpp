// A scene file: read, built, woken, and a few frames played. Templates, data
// assets, the animator controller and pictures it names come from the game's
// own data (a copy).
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "platform/assets/load_context.h"
#include "platform/core/engine.h"

FOOTBALL_FUZZ_TARGET(scene) {
  fuzz::Prepare();
  const std::string path = fuzz::Scratch() + "/scene.json";
  if (!fuzz::WriteFile(path, fuzz::Text(data, size))) return;
  auto eng = fuzz::MakeEngine();
  try {
    eng->LoadSceneFromPath(path);
  } catch (const engine::LoadError&) {
    return;  // refused, as a broken file must be
  }
  fuzz::RunFrames(*eng, 3);
}
