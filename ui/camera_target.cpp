/*
 * Places this object ahead of the followed one, on waking and at each update.
 */
#include "ui/camera_target.h"

#include <algorithm>

#include "platform/assets/reflect.h"

namespace football {

void CameraTarget::Place() {
  if (!follow) return;
  const engine::Vec3 at = follow->position();
  engine::Vec3 p = at + lead;
  // With a lead of 6 and farthestX 50, x 47 gives 50 and x 52 stays 52.
  p.x = std::max(at.x, std::min(p.x, farthestX));
  transform().setPosition(p);
}

void CameraTarget::Reflect(engine::TypeBuilder<CameraTarget>& b) {
  b.Field("follow", &CameraTarget::follow)
      .Field("lead", &CameraTarget::lead)
      .Field("farthestX", &CameraTarget::farthestX);
}

}  // namespace football
