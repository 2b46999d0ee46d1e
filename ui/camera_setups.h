#pragma once
// The match camera's set-up for the screen's shape: a wide screen, a phone
// held sideways and one held upright each want their own angle, distance,
// field of view and pull-back limit to fill the picture with play. The
// set-up whose `minAspect` is the largest the screen's width over height
// reaches is put on the camera and its controller, again whenever the
// screen changes shape.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
class Camera;
}  // namespace engine

namespace football {

class CameraController;

struct CameraSetup {
  std::string name;
  float minAspect = 0.0f;  // width over height
  engine::Vec3 targetOffsetPos{-20.0f, 8.0f, 0.0f};
  float fieldOfView = 40.0f;  // vertical, degrees
  float minHorizontalFieldOfView = 0.0f;
  float maxZoom = 1000.0f;

  static constexpr const char* kTypeName = "CameraSetup";
  static void Reflect(engine::TypeBuilder<CameraSetup>& b);
};

class CameraSetups : public engine::Component {
 public:
  std::vector<CameraSetup> setups;
  engine::Ref<CameraController> controller;
  engine::Ref<engine::Camera> camera;

  void Awake() override { Apply(); }
  void Update() override { Apply(); }

  // The set-up for a screen `aspect` wide (width over height), or none.
  const CameraSetup* For(float aspect) const;

  static void Reflect(engine::TypeBuilder<CameraSetups>& b);

 private:
  void Apply();
  const CameraSetup* applied_ = nullptr;
};

}  // namespace football
