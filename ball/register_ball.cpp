#include "ball/ball_controller.h"
#include "ball/fov_ball_collider_tryger.h"
#include "game/register_game.h"
#include "platform/assets/reflect.h"

namespace football {

void RegisterBallTypes() {
  auto& r = engine::TypeRegistry::Get();
  // After the selectors (-60) and the game manager (-50): an owner given in
  // the scene is handed over in the ball's first frame, and the selectors
  // that the game manager has just teamed up hear of it.
  r.RegisterComponent<BallController>("BallController").executionOrder = -40;
  r.RegisterComponent<FovBallColliderTryger>("FovBallColliderTryger");
}

}  // namespace football
