#include "platform/physics/closest_points.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {
namespace {

constexpr float kParallel = 1.0e-12f;

// Closest points of segments p1-q1 and p2-q2.
void SegmentSegment(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1, Vec3& c2) {
  const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
  if (a <= kParallel && e <= kParallel) {
    // two points
  } else if (a <= kParallel) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kParallel) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      s = denom > 0.0f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

// Whether the segment passes through (or touches) the box.
bool SegmentMeetsBox(const Vec3& a, const Vec3& b, const Vec3& half) {
  const Vec3 d = b - a;
  float enter = 0.0f, leave = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) <= kParallel) {
      if (std::fabs(a[i]) > half[i]) return false;
      continue;
    }
    float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

bool SegmentBoxClosest(const Vec3& a, const Vec3& b, const Vec3& half, Vec3& onSegment, Vec3& onBox) {
  if (SegmentMeetsBox(a, b, half)) return false;
  // Apart, the nearest pair joins an end of the segment to the box, or the
  // segment to one of the box's twelve edges.
  float best = 0.0f;
  auto consider = [&](const Vec3& s, const Vec3& q, bool first) {
    const Vec3 d = s - q;
    const float d2 = glm::dot(d, d);
    if (first || d2 < best) {
      best = d2;
      onSegment = s;
      onBox = q;
    }
  };
  consider(a, glm::clamp(a, -half, half), true);
  // A segment over one face (both ends inside the face's span) is nearest at
  // an end: its distance to the face's plane changes linearly along it.
  const auto overFace = [&](int axis) {
    for (int i = 0; i < 3; ++i)
      if (i != axis && (std::fabs(a[i]) > half[i] || std::fabs(b[i]) > half[i])) return false;
    return true;
  };
  if (b != a && (overFace(0) || overFace(1) || overFace(2))) {
    consider(b, glm::clamp(b, -half, half), false);
  } else if (b != a) {
    consider(b, glm::clamp(b, -half, half), false);
    for (int axis = 0; axis < 3; ++axis) {
      const int j = (axis + 1) % 3, k = (axis + 2) % 3;
      for (float sj : {-1.0f, 1.0f})
        for (float sk : {-1.0f, 1.0f}) {
          Vec3 from(0.0f), to(0.0f);
          from[axis] = -half[axis];
          to[axis] = half[axis];
          from[j] = to[j] = sj * half[j];
          from[k] = to[k] = sk * half[k];
          Vec3 s, q;
          SegmentSegment(a, b, from, to, s, q);
          consider(s, q, false);
        }
    }
  }
  return true;
}

}  // namespace engine::physics_detail
