#pragma once
// Named layers (at most 32); "Default" is layer 0. Physics ignores contacts
// between layer pairs by these numbers. Each engine has its own names (those
// of the engine current on the thread).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kMax = 32;
  // The layer's number, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  // Defines the layer when it is new; -1 when all 32 are taken.
  static int Define(std::string_view name);
  // Mask with the bits of the named layers (unknown names add nothing).
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
  static constexpr std::uint32_t kAll = 0xffffffffu;
};

}  // namespace engine
