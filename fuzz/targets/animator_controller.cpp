// An animator controller among the game's data (its clips and skeleton come
// from there): read, then played by an animator for a few seconds with every
// parameter moved and every trigger pulled, as a match would.
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/assets/load_context.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"

FOOTBALL_FUZZ_TARGET(animator_controller) {
  fuzz::Prepare();
  const char* path = "animation/fuzz.controller.json";
  if (!fuzz::WriteFile(fuzz::AssetCopy() + "/" + path, fuzz::Text(data, size))) return;
  auto eng = fuzz::MakeEngine();
  std::shared_ptr<engine::AnimatorController> controller;
  try {
    controller = eng->assets().Load<engine::AnimatorController>(path);
  } catch (const engine::LoadError&) {
    return;
  }
  if (!controller) return;  // another kind of asset
  engine::Scene& scene = eng->NewScene("Fuzz");
  engine::GameObject* g = scene.CreateGameObject("Figure");
  auto* animator = g->AddComponent<engine::Animator>();
  animator->setApplyRootMotion(true);
  animator->SetController(controller);
  for (int frame = 0; frame < 240; ++frame) {
    // Parameters wander with the frame, triggers fire now and then.
    int i = 0;
    for (const auto& p : controller->parameters()) {
      float wave = std::sin(0.05f * static_cast<float>(frame + 17 * i++)) * 8.0f;
      animator->SetFloat(p.nameHash, wave);
      animator->SetBool(p.nameHash, wave > 0.0f);
      if ((frame + i) % 37 == 0) animator->SetTrigger(p.nameHash);
    }
    eng->Frame(1.0f / 60.0f);
  }
}
