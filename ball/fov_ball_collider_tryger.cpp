#include "ball/fov_ball_collider_tryger.h"

#include "ai/ai_controller.h"
#include "ball/ball_controller.h"
#include "platform/assets/reflect.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"

namespace football {

void FovBallColliderTryger::Start() { player = gameObject()->GetComponentInParent<PlayerController>(); }

void FovBallColliderTryger::OnTriggerEnter(engine::Collider* other) {
  if (!other || !player) return;
  BallController* ball = other->gameObject()->GetComponentInParent<BallController>();
  if (!ball) return;
  PlayerController* owner = ball->GetMyOwner();
  if (owner == player.get()) return;
  const AIController* ai = player->IsIA ? PlayerControllerExtensions::GetAiControlelr(player.get()) : nullptr;
  if (owner) {
    if (PlayerControllerExtensions::IsMyTeaM(owner, player.get())) return;
    // A computer player who does not tackle (the easy level) leaves a carrier his ball.
    if (ai && !ai->rules.touchTackles) return;
  } else if (ai && ai->rules.letFastBallsBy > 0.0f && ball->rigidbody &&
             engine::math::Length(ball->rigidbody->velocity()) > ai->rules.letFastBallsBy) {
    // Nor does he stop a ball going by faster than this (a shot, a pass).
    return;
  }
  ball->SetmeOwner(player.get());
}

void FovBallColliderTryger::Reflect(engine::TypeBuilder<FovBallColliderTryger>&) {}

}  // namespace football
