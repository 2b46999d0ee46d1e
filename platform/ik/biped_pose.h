#pragma once
// The biped's wishes (look-at and hand targets of a BipedIK) applied to a
// pose of a humanoid skeleton: the head turns toward its target within the
// neck's range, each hand reaches for its target by bending the arm at the
// elbow, as far as the arm's length allows; all blended by the solvers'
// weights. The skeleton's humanoid map names the bones; parts it does not
// name are left alone.
#include "platform/animation/pose.h"
#include "platform/ik/biped_ik.h"

namespace engine {

// `pose` is of `skeleton`, placed in the world at `rootPosition` and
// `rootRotation`, `scale` times its own size.
void ApplyBipedIK(const BipedIK& ik, const Skeleton& skeleton, const Vec3& rootPosition, const Quat& rootRotation,
                  float scale, SkeletonPose& pose);

}  // namespace engine
