#pragma once
// Closest points between the cores of round shapes (a sphere's centre, a
// capsule's axis) and a box, solved exactly. Bullet's contacts of spheres
// and capsules with boxes are built from these (convex_box_contacts.cpp).
#include "platform/core/math.h"

namespace engine::physics_detail {

// The segment from `a` to `b` (a point when they are equal) and the box
// centred at the origin with half extents `half`, all in the box's frame.
// False when the two meet: there are no separate closest points then.
bool SegmentBoxClosest(const Vec3& a, const Vec3& b, const Vec3& half, Vec3& onSegment, Vec3& onBox);

}  // namespace engine::physics_detail
