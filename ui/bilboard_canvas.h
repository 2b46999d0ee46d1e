#pragma once
// Keeps a world-space canvas turned like the main camera (its plane parallel
// to the screen) and scaled with its depth in front of the camera, so that it
// keeps one size on screen however far away it stands.
#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class BilboardCanvas : public engine::Component {
 public:
  // Size factor: the local scale is 0.01 x depth x scaleSize.
  float scaleSize = 0.1f;
  // Rotation smoothing rate (per second).
  float dampingTime = 5.5f;

  void Update() override;

  static void Reflect(engine::TypeBuilder<BilboardCanvas>& b);
};

}  // namespace football
