#pragma once
// The point the match camera follows and looks at: the ball's place, led a
// few metres on down the pitch (the way the camera looks), so that the ball
// sits below the middle of the picture with the play ahead of it in view
// rather than the empty grass behind; never past `farthestX` (the far goal
// line: by the far goal the picture shows the goal, not the stand behind).
#include "platform/core/component.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class CameraTarget : public engine::Component {
 public:
  engine::TransformRef follow;
  engine::Vec3 lead{0.0f};    // world metres from the followed object
  float farthestX = 1000.0f;  // the led point's x never goes past this, nor the followed one's

  void Awake() override { Place(); }
  void Update() override { Place(); }

  static void Reflect(engine::TypeBuilder<CameraTarget>& b);

 private:
  void Place();
};

}  // namespace football
