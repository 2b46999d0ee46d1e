/*
 * The offset is measured once in Start and added to the player's position after each frame's
 * updates, so the player's turning does not swing this object around it.
 */
#include "ui/camera_fallow.h"

#include "platform/assets/reflect.h"

namespace football {

void CameraFallow::Start() {
  if (player) offset = transform().position() - player->transform().position();
}

void CameraFallow::LateUpdate() {
  if (player) transform().setPosition(player->transform().position() + offset);
}

void CameraFallow::Reflect(engine::TypeBuilder<CameraFallow>& b) {
  b.Field("player", &CameraFallow::player).Validate([](const CameraFallow& c, engine::LoadContext& ctx) {
    if (!c.player) ctx.Error("a CameraFallow needs the object it follows (\"player\")");
  });
}

}  // namespace football
