/*
 * Connects animation to the engine: one function enters the animator component and three asset
 * types in the shared TypeRegistry, the other gives an Engine the factory that makes an
 * AnimationSystem for a scene.
 */
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/register.h"

namespace engine {

void RegisterAnimationTypes() {
  auto& r = TypeRegistry::Get();
  r.RegisterComponent<Animator>("Animator");
  r.RegisterAsset<AnimatorController>(AnimatorController::kTypeName);
  r.RegisterAsset<Skeleton>(Skeleton::kTypeName);
  r.RegisterAsset<AnimationClip>(AnimationClip::kTypeName);
}

void InstallAnimation(Engine& engine) {
  engine.AddSceneSystemFactory([](Scene& scene) { return std::make_unique<AnimationSystem>(scene); });
}

}  // namespace engine
