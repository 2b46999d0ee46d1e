#include "ball/ball_controller.h"
#include "ball/fov_ball_collider_tryger.h"
#include "game/register_game.h"
#include "platform/assets/reflect.h"

namespace football {

void RegisterBallTypes() {
  auto& r = engine::TypeRegistry::Get();
  r.RegisterComponent<BallController>("BallController").executionOrder = -80;
  r.RegisterComponent<FovBallColliderTryger>("FovBallColliderTryger");
}

}  // namespace football
