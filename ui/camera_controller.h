#pragma once
// The match camera: follows its target with damped position and rotation,
// and in automatic mode pulls back (along -x) and up as the two teams'
// selected players move apart, so that both stay in view. Its heading is
// also what turns stick input into player movement.
#include "platform/core/component.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class CameraController : public engine::Component {
 public:
  engine::TransformRef target;
  float dampPosition = 2.5f;  // per second, 0..10 in the editor
  float dampRotation = 2.5f;
  float zoom = 0.0f;  // pull-back; automatic mode overwrites it every frame
  engine::Vec3 targetOffsetPos{0.0f};
  bool automaticZoom = true;
  // The most automatic mode pulls back, so that the players near the ball
  // stay large enough to read (1000: as far as the players stand apart).
  float maxZoom = 1000.0f;

  // After every per-frame update, so that it sees where everything ended up.
  void LateUpdate() override;
  // Where the camera wants to be for the current zoom.
  engine::Vec3 DesiredPosition() const;

  static void Reflect(engine::TypeBuilder<CameraController>& b);

 private:
  engine::Vec3 oldPos{0.0f};
};

}  // namespace football
