/*
 * Maps layer names to bit numbers through a fixed table of 32 slots, where an empty string marks a
 * free slot. Lookups scan the table in order, and Define reuses an existing name before taking the
 * lowest free slot.
 */
#include "platform/core/layers.h"

#include <array>

#include "platform/core/engine_local.h"

namespace engine {
namespace {
using Names = std::array<std::string, Layers::kMax>;

Names Defaults() {
  Names a;
  a[0] = "Default";
  return a;
}

// Each engine numbers the layers its scenes name, in the order it meets them.
const EngineLocal<Names> kNames{Defaults()};

Names& NamesNow() { return kNames.value(); }
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  auto& n = NamesNow();
  for (int i = 0; i < kMax; ++i)
    if (!n[i].empty() && n[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kMax) return {};
  return NamesNow()[layer];
}

int Layers::Define(std::string_view name) {
  int l = NameToLayer(name);
  if (l >= 0) return l;
  auto& n = NamesNow();
  // Slot 0 already holds "Default", which leaves 31 for other names.
  for (int i = 1; i < kMax; ++i)
    if (n[i].empty()) {
      n[i] = std::string(name);
      return i;
    }
  return -1;
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t m = 0;
  for (auto nm : names) {
    int l = NameToLayer(nm);
    // Layers 0 and 3 give 1 | 8 = 9.
    if (l >= 0) m |= 1u << l;
  }
  return m;
}

}  // namespace engine
