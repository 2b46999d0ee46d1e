#pragma once
// Counts of changes anywhere in one engine's scenes: a cache that finds a count
// where it left it knows that nothing of that kind changed since it looked.
// Only equality matters; each engine counts its own, so one match's moves
// never make another's caches look again.
#include <cstdint>

namespace engine {

struct ChangeCounts {
  std::uint64_t transforms = 0;  // any transform's position, rotation or scale
  std::uint64_t layers = 0;      // any object's layer set
  std::uint64_t enables = 0;     // any component's enabled flag changed
};

}  // namespace engine
