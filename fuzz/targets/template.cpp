// An object template among the game's data, instantiated by a scene at load
// and again while the scene runs.
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "platform/assets/load_context.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace {
constexpr const char* kScene = R"({"name": "Fuzz", "objects": [
  {"name": "Ground", "components": [{"type": "BoxCollider", "size": [20, 1, 20], "center": [0, -0.5, 0]}]},
  {"template": "templates/Fuzz.json", "name": "Fuzzed", "position": [0, 0, 0]}]})";
}  // namespace

FOOTBALL_FUZZ_TARGET(template) {
  fuzz::Prepare();
  if (!fuzz::WriteFile(fuzz::AssetCopy() + "/templates/Fuzz.json", fuzz::Text(data, size))) return;
  const std::string scene = fuzz::Scratch() + "/template_scene.json";
  if (!fuzz::WriteFile(scene, kScene)) return;
  auto eng = fuzz::MakeEngine();
  try {
    eng->LoadSceneFromPath(scene);
  } catch (const engine::LoadError&) {
    return;
  }
  eng->scene()->Instantiate("templates/Fuzz.json");
  fuzz::RunFrames(*eng, 3);
}
