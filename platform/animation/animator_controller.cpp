/*
 * Hashes names to integer ids and builds the open-addressed table that maps an id to its parameter
 * index, so look-ups by name and by id end in the same probe loop.
 */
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
    case AnimatorControllerParameterType::Float: return "float";
    case AnimatorControllerParameterType::Bool: return "bool";
    case AnimatorControllerParameterType::Trigger: return "trigger";
  }
  return "?";
}

int AnimatorControllerLayer::FindState(std::string_view fullPath) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].fullPath == fullPath) return static_cast<int>(i);
  return -1;
}

void AnimatorController::IndexParameters() {
  // The size stays a power of two so that a mask can wrap the probe. Five parameters give 16
  // slots, and the free half guarantees the empty slot that ends a failed search.
  std::size_t size = 8;
  while (size < 2 * hashes_.size()) size *= 2;
  slots_.assign(size, 0);
  const std::size_t mask = size - 1;
  for (std::size_t i = 0; i < hashes_.size(); ++i) {
    std::size_t k = SlotOf(hashes_[i]) & mask;
    while (slots_[k] != 0) k = (k + 1) & mask;
    slots_[k] = static_cast<int>(i) + 1;
  }
}

int AnimatorController::FindParameter(std::string_view name) const { return FindParameter(AnimatorStringToHash(name)); }

}  // namespace engine
