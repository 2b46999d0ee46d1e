#include "platform/core/math.h"

namespace engine::math {

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 z = Normalized(forward);
  if (glm::dot(z, z) < 0.5f) return kIdentity;
  Vec3 x = glm::cross(up, z);
  if (glm::dot(x, x) < 1e-10f) {
    // forward parallel to up: pick any perpendicular right vector
    x = glm::cross(std::fabs(z.y) < 0.99f ? kUp : kForward, z);
  }
  x = glm::normalize(x);
  Vec3 y = glm::cross(z, x);
  glm::mat3 m(x, y, z);
  return glm::normalize(glm::quat_cast(m));
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  Quat bb = glm::dot(a, b) < 0.0f ? -b : b;
  Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
  return glm::normalize(r);
}

Vec3 ToEuler(const Quat& q) {
  // q = Ry * Rx * Rz; recover the angles from the rotated basis.
  Vec3 f = q * kForward;
  Vec3 u = q * kUp;
  float x = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
  float y = std::atan2(f.x, f.z);
  // Roll: compare the rotated up with the up of the yaw-pitch rotation.
  Quat yp = glm::angleAxis(y, kUp) * glm::angleAxis(x, kRight);
  Vec3 u0 = yp * kUp;
  Vec3 r0 = yp * kRight;
  float z = std::atan2(-glm::dot(u, r0), glm::dot(u, u0));
  auto deg = [](float r) {
    float d = r * kRad2Deg;
    return d < 0.0f ? d + 360.0f : d;
  };
  return {deg(x), deg(y), deg(z)};
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float a = Angle(from, to);
  float s = glm::dot(axis, glm::cross(from, to));
  return s < 0.0f ? -a : a;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace engine::math
