#include "platform/animation/animation_system.h"

#include "platform/animation/animator.h"

namespace engine {

void AnimationSystem::AnimationStep(float dt) {
  // Nothing moves while time stands still (a time scale of 0).
  if (!(dt > 0.0f)) return;
  for (Animator* a : scene_.FindObjectsOfType<Animator>())
    if (a->alive() && a->isActiveAndEnabled()) a->Step(dt);
}

}  // namespace engine
