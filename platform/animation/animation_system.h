#pragma once
// The per-scene animation facility: in frame phase 6 it steps every active,
// enabled Animator of the scene with the frame's scaled time.
#include "platform/core/scene.h"

namespace engine {

class AnimationSystem : public SceneSystem {
 public:
  explicit AnimationSystem(Scene& scene) : scene_(scene) {}
  void AnimationStep(float dt) override;

 private:
  Scene& scene_;
};

}  // namespace engine
