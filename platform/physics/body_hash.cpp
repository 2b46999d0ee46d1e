/*
 * Folds each rigid body's path and pose into one running hash, and writes a hash as fixed-width
 * text.
 */
#include "platform/physics/body_hash.h"

#include <cstdio>

#include "platform/core/fingerprint.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"

namespace engine {

std::uint64_t BodyPoseHash(const Scene& scene) {
  Fingerprint h;
  for (const Rigidbody* body : scene.FindObjectsOfType<Rigidbody>(true)) {
    h.Text(body->gameObject()->path());
    const Vec3 p = body->transform().position();
    const Quat q = body->transform().rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h.Float(f);
  }
  return h.value();
}

std::string HashText(std::uint64_t hash) {
  // Sixteen digits and the terminator; padding keeps the width, so 255 becomes 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace engine
