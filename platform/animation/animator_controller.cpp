#include "platform/animation/animator_controller.h"

#include <cstdint>

namespace engine {

int AnimatorStringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char ch : name) {
    h ^= ch;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

std::string_view ParameterTypeName(AnimatorControllerParameterType type) {
  switch (type) {
    case AnimatorControllerParameterType::Float:
      return "float";
    case AnimatorControllerParameterType::Bool:
      return "bool";
    case AnimatorControllerParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

int AnimatorControllerLayer::FindState(std::string_view fullPath) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].fullPath == fullPath) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  return FindParameter(AnimatorStringToHash(name));
}

}  // namespace engine
