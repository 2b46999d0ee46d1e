/*
 * Folds each body's path, position and rotation into one running 64-bit value, then prints such a
 * value as text. The order of mixing counts: the same poses visited in another order give another
 * hash, and a scene with no bodies gives the starting value.
 */
#include "platform/physics/body_hash.h"

#include <cstdio>
#include <cstring>

#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"

namespace engine {
namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void Mix(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= kFnvPrime;
  }
}

void MixFloat(std::uint64_t& h, float f) {
  // -0 and 0 stand at the same place.
  if (f == 0.0f) f = 0.0f;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  Mix(h, &bits, sizeof bits);
}

}  // namespace

std::uint64_t BodyPoseHash(const Scene& scene) {
  std::uint64_t h = kFnvOffset;
  for (const Rigidbody* body : scene.FindObjectsOfType<Rigidbody>(true)) {
    const std::string path = body->gameObject()->path();
    // The extra byte is the string's terminating zero, which marks where the path ends and the
    // floats begin.
    Mix(h, path.data(), path.size() + 1);
    const Vec3 p = body->transform().position();
    const Quat q = body->transform().rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) MixFloat(h, f);
  }
  return h;
}

std::string HashText(std::uint64_t hash) {
  // Sixteen digits and the terminating zero.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace engine
