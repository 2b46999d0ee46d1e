#pragma once
// A camera: how the scene is seen. The main camera (the one on the object
// tagged "MainCamera", else one flagged `isMain`) is what the window draws
// and what turns screen points into rays; it answers headless too, against
// the screen size the window reports (or the default size).
//
// Screen points are window pixels from the top-left corner, y down: the
// mouse position of the input system goes straight into ScreenPointToRay.
#include <glm/mat4x4.hpp>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ray.h"

namespace engine {

template <class T>
class TypeBuilder;

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  // On a screen narrower than this horizontal angle allows (a phone held
  // upright), the vertical angle widens to keep it; 0: no limit.
  float minHorizontalFieldOfView = 0.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool isMain = false;
  Vec4 backgroundColor{0.47f, 0.62f, 0.80f, 1.0f};

  // The main camera of the running engine's scene, or null.
  static Camera* main();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // The vertical angle used for a screen of `aspectRatio` (see minHorizontalFieldOfView).
  float VerticalFieldOfView(float aspectRatio) const;

  // A ray from the near plane through the screen point (z of `pixel` ignored).
  Ray ScreenPointToRay(const Vec2& pixel) const;
  Ray ScreenPointToRay(const Vec3& pixel) const { return ScreenPointToRay(Vec2(pixel)); }
  // Pixel position (x, y) and depth in metres in front of the camera (z);
  // a negative z means the point is behind.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The point at pixel (x, y) and depth z in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& pixelAndDepth) const;

  // For drawing: the view matrix in GL's frame (looking down -z) and the
  // projection for the given aspect ratio.
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspectRatio) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<Camera>& b);
};

}  // namespace engine
