/*
 * Derives floats, integer ranges and points from one 64-bit state, so the same seed and the same
 * order of calls give the same results; each draw shifts everything drawn after it.
 */
#include "platform/core/random.h"

#include <cmath>

namespace engine {

// PCG32 (O'Neill): small, fast and the same everywhere.
void Random::Seed(std::uint64_t seed) {
  state_ = 0;
  // Forced odd: an even increment would cost the generator its full period.
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  NextU32();
}

std::uint32_t Random::NextU32() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and rounding
// cannot reach 1.
float Random::Value() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  auto span = static_cast<std::uint32_t>(max - min);
  return min + static_cast<int>(NextU32() % span);
}

Vec2 Random::InsideUnitCircle() {
  // Rejection sampling keeps the distribution exactly uniform.
  for (;;) {
    Vec2 p{Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f};
    if (p.x * p.x + p.y * p.y < 1.0f) return p;
  }
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    Vec3 p{Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f, Value() * 2.0f - 1.0f};
    if (glm::dot(p, p) < 1.0f) return p;
  }
}

}  // namespace engine
