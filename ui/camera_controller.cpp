/*
 * Moves the match camera once per frame. LateUpdate first sets the zoom from the distance between
 * the two selected players, then steps towards DesiredPosition, and last turns towards the target
 * from the place just reached.
 */
#include "ui/camera_controller.h"

#include <algorithm>

#include "match/game_manager.h"
#include "platform/assets/reflect.h"
#include "platform/core/time.h"
#include "player/utility_extensions.h"

namespace football {

engine::Vec3 CameraController::DesiredPosition() const {
  if (!target) return transform().position();
  // Zoom moves x back and y up by the same amount: an offset of (-20, 8, 0) with a zoom of 10
  // becomes (-30, 18, 0).
  return target->position() + engine::Vec3(targetOffsetPos.x - zoom, targetOffsetPos.y + zoom, targetOffsetPos.z);
}

void CameraController::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  if (automaticZoom && GameManager::instance) {
    const PlayerController* a = GameManager::instance->GetSelectedPlayer(CampTeam::Team_A);
    const PlayerController* b = GameManager::instance->GetSelectedPlayer(CampTeam::Team_B);
    // Players 40 apart give a zoom of 10; when either team has nobody selected, the last zoom
    // stays.
    if (a && b) zoom = std::min(UtilityExtensions::Distance(a, b) * 0.25f, maxZoom);
  }
  if (!target) return;
  engine::Transform& t = transform();
  oldPos = t.position();
  t.setPosition(engine::math::Lerp(oldPos, DesiredPosition(), dampPosition * dt));
  engine::Vec3 toTarget = target->position() - t.position();
  // On top of the target there is no direction to look in, so the rotation stays.
  if (engine::math::Length(toTarget) < 1e-4f) return;
  engine::Quat look = engine::math::LookRotation(toTarget, engine::math::kUp);
  t.setRotation(engine::math::Slerp(t.rotation(), look, engine::math::Clamp01(dt * dampRotation)));
}

void CameraController::Reflect(engine::TypeBuilder<CameraController>& b) {
  b.Field("target", &CameraController::target)
      .Field("dampPosition", &CameraController::dampPosition)
      .Field("dampRotation", &CameraController::dampRotation)
      .Field("zoom", &CameraController::zoom)
      .Field("targetOffsetPos", &CameraController::targetOffsetPos)
      .Field("automaticZoom", &CameraController::automaticZoom)
      .Field("maxZoom", &CameraController::maxZoom);
}

}  // namespace football
