#include "control/manual_controller.h"

#include "platform/animation/animator.h"
#include "platform/assets/reflect.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"

namespace football {

void ManualController::Awake() { player = GetComponent<PlayerController>(); }

void ManualController::OnEnable() {
  if (!player) player = GetComponent<PlayerController>();
  if (player) player->Locomotion()->motionType = LocomotionType::normal;
}

void ManualController::OnDisable() {
  if (!player) return;
  if (auto* body = player->Body()) body->setVelocity(engine::Vec3(0.0f));
  if (auto* anim = player->AnimatorOf()) anim->setRootPosition(player->transform().position());
}

void ManualController::Reflect(engine::TypeBuilder<ManualController>& b) {
  b.Field("distanceToEntry", &ManualController::distanceToEntry)
      .Field("distanceToDrop", &ManualController::distanceToDrop);
}

}  // namespace football
