#pragma once
// What components ask of the animator on their object: parameters and states
// that their code names. Game code registers them at start-up; an Animator
// loaded from a scene or template is refused when its controller misses any
// that a component of its object asks for, or when a clip event calls an
// entry point that no component of the object receives.
#include <string>
#include <vector>

#include "platform/animation/animator_controller.h"

namespace engine {

class GameObject;

class AnimatorRequirements {
 public:
  // Components of the registered type `component` (or of a subtype) need a
  // parameter `name` of kind `type` on the animator of their object.
  static void RequireParameter(const std::string& component, const std::string& name,
                               AnimatorControllerParameterType type);
  // ... and a state with this full path on that layer.
  static void RequireState(const std::string& component, int layer, const std::string& fullPath);

  // Every problem of `controller` played on `object`; empty when it fits.
  static std::vector<std::string> Check(const AnimatorController& controller, const GameObject& object);
};

}  // namespace engine
