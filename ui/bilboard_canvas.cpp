/*
 * Each frame eases the canvas towards the main camera's orientation and sets its scale from its
 * depth; without a main camera both stay as they are.
 */
#include "ui/bilboard_canvas.h"

#include "platform/assets/reflect.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"

namespace football {

namespace math = engine::math;

void BilboardCanvas::Update() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const engine::Transform& eye = cam->transform();
  engine::Transform& t = transform();
  engine::Quat target = math::LookRotation(eye.forward(), eye.up());
  t.setRotation(math::Slerp(t.rotation(), target, math::Clamp01(dampingTime * engine::Time::deltaTime())));
  // Depth along the view axis, not straight distance: at 20, the default scaleSize gives 0.01 * 20
  // * 0.1 = 0.02.
  float depth = math::Dot(t.position() - eye.position(), eye.forward());
  t.setLocalScale(engine::Vec3(0.01f * depth * scaleSize));
}

void BilboardCanvas::Reflect(engine::TypeBuilder<BilboardCanvas>& b) {
  b.Field("scaleSize", &BilboardCanvas::scaleSize).Field("dampingTime", &BilboardCanvas::dampingTime);
}

}  // namespace football
