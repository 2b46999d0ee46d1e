/*
 * Hands a ball that enters this trigger to the player found among the object's parents, unless he
 * or a team mate already holds it. Start has to find that player first, since touches without one
 * are ignored.
 */
#include "ball/fov_ball_collider_tryger.h"

#include "ball/ball_controller.h"
#include "platform/assets/reflect.h"
#include "platform/physics/colliders.h"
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
  // SetmeOwner can still refuse, for instance within half a second of the last take.
  if (!owner || !PlayerControllerExtensions::IsMyTeaM(owner, player.get())) ball->SetmeOwner(player.get());
}

void FovBallColliderTryger::Reflect(engine::TypeBuilder<FovBallColliderTryger>&) {}

}  // namespace football
