/*
 * Picks the camera set-up for the current screen shape and copies it to the controller and the
 * camera. Apply runs on waking and at each update, asks For for the best match and writes only
 * when that match changes. Reflect names the loadable fields and checks their values.
 */
#include "ui/camera_setups.h"

#include "platform/assets/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "ui/camera_controller.h"

namespace football {

// With minimums of 0, 1 and 1.7, an aspect of 1.5 gives the second. Of equal minimums the first
// listed wins. The result points into `setups`.
const CameraSetup* CameraSetups::For(float aspect) const {
  const CameraSetup* best = nullptr;
  for (const CameraSetup& s : setups)
    if (aspect >= s.minAspect && (!best || s.minAspect > best->minAspect)) best = &s;
  return best;
}

void CameraSetups::Apply() {
  const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  const CameraSetup* s = For(aspect);
  // Nothing is written while the same set-up holds, so values changed elsewhere in between stay;
  // with no match the last set-up remains.
  if (!s || s == applied_) return;
  applied_ = s;
  if (controller) {
    controller->targetOffsetPos = s->targetOffsetPos;
    controller->maxZoom = s->maxZoom;
  }
  if (camera) {
    camera->fieldOfView = s->fieldOfView;
    camera->minHorizontalFieldOfView = s->minHorizontalFieldOfView;
  }
}

void CameraSetup::Reflect(engine::TypeBuilder<CameraSetup>& b) {
  b.Field("name", &CameraSetup::name)
      .Field("minAspect", &CameraSetup::minAspect)
      .Field("targetOffsetPos", &CameraSetup::targetOffsetPos)
      .Field("fieldOfView", &CameraSetup::fieldOfView)
      .Field("minHorizontalFieldOfView", &CameraSetup::minHorizontalFieldOfView)
      .Field("maxZoom", &CameraSetup::maxZoom);
}

void CameraSetups::Reflect(engine::TypeBuilder<CameraSetups>& b) {
  b.Field("setups", &CameraSetups::setups)
      .Field("controller", &CameraSetups::controller)
      .Field("camera", &CameraSetups::camera)
      .Validate([](const CameraSetups& c, engine::LoadContext& ctx) {
        if (c.setups.empty()) ctx.Error("CameraSetups needs at least one set-up in \"setups\"");
        for (const CameraSetup& s : c.setups) {
          // Written as a negated range so that NaN is refused too.
          if (!(s.fieldOfView > 1.0f && s.fieldOfView < 170.0f))
            ctx.Error("the set-up \"" + s.name + "\" needs a \"fieldOfView\" between 1 and 170 degrees");
          if (!(s.maxZoom >= 0.0f)) ctx.Error("the set-up \"" + s.name + "\" needs a \"maxZoom\" of 0 or more");
        }
      });
}

}  // namespace football
