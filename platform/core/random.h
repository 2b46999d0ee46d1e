#pragma once
// A seeded random source whose sequence is the same on every platform.
#include <cstdint>

#include "platform/core/math.h"

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);

  std::uint32_t NextU32();
  // Uniform in [0, 1).
  float Value();
  // Uniform in [min, max).
  float Range(float min, float max) { return min + (max - min) * Value(); }
  // Uniform integer in [min, max) (max exclusive); min when the range is empty.
  int Range(int min, int max);
  // A point uniformly distributed inside the unit circle.
  Vec2 InsideUnitCircle();
  Vec3 InsideUnitSphere();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 1;
};

}  // namespace engine
