#pragma once
// Vectors, rotations and the engine's conventions: y is up, z is an object's
// forward and x its right; a positive rotation about world up turns forward
// toward right; rotation angles are in degrees.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kUp{0.0f, 1.0f, 0.0f};
inline const Vec3 kForward{0.0f, 0.0f, 1.0f};
inline const Vec3 kRight{1.0f, 0.0f, 0.0f};
inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

inline float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Linear interpolation with the factor clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

inline float Length(const Vec3& v) { return glm::length(v); }
inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
inline float Dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }
inline Vec3 Cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }

// Normalized copy; the zero vector for vectors too short to normalize.
inline Vec3 Normalized(const Vec3& v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3(0.0f);
}

// Unsigned angle between two vectors in degrees, 0..180.
inline float Angle(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

// Rotation of `degrees` about `axis`.
inline Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis)); }

// Rotation from euler angles in degrees, applied about z, then x, then y.
inline Quat Euler(float x, float y, float z) {
  return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}
inline Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }

// Euler angles in degrees (x, y, z) of a rotation, inverse of Euler().
Vec3 ToEuler(const Quat& q);

// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

inline Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

// Normalized linear interpolation of rotations (shortest way round).
Quat Nlerp(const Quat& a, const Quat& b, float t);

inline Vec3 Rotate(const Quat& q, const Vec3& v) { return q * v; }
inline Quat Inverse(const Quat& q) { return glm::inverse(q); }

// Projects `v` onto the plane through the origin with normal `normal`.
inline Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
  float sq = glm::dot(normal, normal);
  if (sq < 1e-15f) return v;
  return v - normal * (glm::dot(v, normal) / sq);
}

// Angle in degrees from `from` to `to`, signed about `axis`.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

// Moves `current` toward `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);

// Wraps t into [0, 1).
inline float Repeat01(float t) { return t - std::floor(t); }

}  // namespace math
}  // namespace engine
