/*
 * Picks the main camera and converts between window pixels, world space and GL clip space. Enable,
 * disable and destroy callbacks keep a per-engine list that the main-camera lookup filters by
 * scene, tag and flag. The conversions and the projection all take their vertical angle from
 * VerticalFieldOfView, so picking agrees with the drawn picture as long as the projection is given
 * the screen's own aspect ratio.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/render/screen.h"

namespace engine {
namespace {

// Each engine's enabled cameras, so that finding the main one does not walk the scene.
const EngineLocal<std::vector<Camera*>> kLiveCameras;

std::vector<Camera*>& LiveCameras(const Camera& c) { return kLiveCameras.In(LocalsOf(c.scene())); }

// Does nothing when the camera is not listed, so a disable followed by a destroy is harmless.
void Forget(Camera* c) {
  auto& v = LiveCameras(*c);
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

}  // namespace

Camera* Camera::main() {
  Engine* eng = Engine::Current();
  Scene* current = eng ? eng->scene() : nullptr;
  Camera* tagged = nullptr;
  Camera* flagged = nullptr;
  for (Camera* c : kLiveCameras.value()) {
    if (!c->alive() || !c->isActiveAndEnabled()) continue;
    // With no current scene this test is skipped and cameras of different scenes compete.
    if (current && &c->scene() != current) continue;
    // The earliest made wins, so the choice follows the scene file.
    if (c->gameObject()->CompareTag("MainCamera")) {
      if (!tagged || c->sequence() < tagged->sequence()) tagged = c;
    } else if (c->isMain) {
      if (!flagged || c->sequence() < flagged->sequence()) flagged = c;
    }
  }
  return tagged ? tagged : flagged;
}

void Camera::OnEnable() {
  // Removing first keeps a camera listed once even if it is enabled twice in a row.
  Forget(this);
  LiveCameras(*this).push_back(this);
}
void Camera::OnDisable() { Forget(this); }
void Camera::OnDestroy() { Forget(this); }

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

float Camera::VerticalFieldOfView(float aspectRatio) const {
  if (minHorizontalFieldOfView <= 0.0f || aspectRatio <= 0.0f) return fieldOfView;
  // The vertical angle that gives the narrowest allowed horizontal one.
  const float halfW = std::tan(std::min(minHorizontalFieldOfView, 170.0f) * 0.5f * math::kDeg2Rad);
  // With a minimum of 60 degrees, an aspect of 0.5 needs about 98 degrees, which replaces a
  // fieldOfView of 60; at 16:9 only 36 are needed, so 60 stays.
  const float needed = 2.0f * std::atan(halfW / aspectRatio) * math::kRad2Deg;
  // The cap holds the widened angle short of 180, where the tangent blows up; a larger fieldOfView
  // is not reduced.
  return std::max(fieldOfView, std::min(needed, 170.0f));
}

Ray Camera::ScreenPointToRay(const Vec2& pixel) const {
  const float halfH = std::tan(VerticalFieldOfView(aspect()) * 0.5f * math::kDeg2Rad);
  const float ndcX = 2.0f * pixel.x / static_cast<float>(pixelWidth()) - 1.0f;
  // Pixel y runs down and camera y up, hence the flip: y = 0 gives +1, the bottom edge -1.
  const float ndcY = 1.0f - 2.0f * pixel.y / static_cast<float>(pixelHeight());
  // Camera frame: x right, y up, z forward.
  Vec3 local(ndcX * halfH * aspect(), ndcY * halfH, 1.0f);
  const Transform& t = transform();
  Quat rot = t.rotation();
  Vec3 dir = rot * local;
  // The local direction has z = 1, so scaling it by the near distance lands on the near plane
  // itself, also off-centre.
  return Ray(t.position() + dir * nearClipPlane, dir);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Transform& t = transform();
  Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
  const float halfH = std::tan(VerticalFieldOfView(aspect()) * 0.5f * math::kDeg2Rad);
  float z = local.z;
  // Keeps the divisor away from zero but preserves its sign; the returned depth is the unclamped
  // z.
  float w = std::fabs(z) > 1e-6f ? z : (z < 0.0f ? -1e-6f : 1e-6f);
  float ndcX = local.x / (w * halfH * aspect());
  float ndcY = local.y / (w * halfH);
  return {(ndcX + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
          (1.0f - ndcY) * 0.5f * static_cast<float>(pixelHeight()), z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& p) const {
  const float halfH = std::tan(VerticalFieldOfView(aspect()) * 0.5f * math::kDeg2Rad);
  const float ndcX = 2.0f * p.x / static_cast<float>(pixelWidth()) - 1.0f;
  const float ndcY = 1.0f - 2.0f * p.y / static_cast<float>(pixelHeight());
  // Undoes the perspective divide of WorldToScreenPoint by scaling with depth; at depth 0 every
  // pixel gives the camera's position.
  Vec3 local(ndcX * halfH * aspect() * p.z, ndcY * halfH * p.z, p.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  glm::mat4 camToWorld = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // The engine looks along +z with x to the right; GL looks along -z.
  glm::mat4 flip = glm::scale(glm::mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
  // The flip comes after the inverse because it acts on camera-space z; object scale is left out
  // of the matrix.
  return flip * glm::inverse(camToWorld);
}

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
  float n = std::max(nearClipPlane, 1e-3f);
  // A far plane at or before the near one is pushed just past it: near 0.3 and far 0 give 0.301.
  float f = std::max(farClipPlane, n + 1e-3f);
  return glm::perspective(VerticalFieldOfView(aspectRatio) * math::kDeg2Rad, aspectRatio, n, f);
}

void Camera::Reflect(TypeBuilder<Camera>& b) {
  b.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("minHorizontalFieldOfView", &Camera::minHorizontalFieldOfView)
      .Field("isMain", &Camera::isMain)
      .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
