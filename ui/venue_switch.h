#pragma once
// Shows the venue a stored setting picks among several authored ones (their
// stands, pitch, lights and sky), and follows the setting while it changes
// (the stadium choice's preview).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
class Camera;
}  // namespace engine

namespace football {

class VenueSwitch : public engine::Component {
 public:
  std::string setting = "Stadium";
  std::vector<engine::Ref<engine::GameObject>> venues;
  // The sky behind each venue (the camera's background), by venue.
  std::vector<engine::Vec4> skyColors;
  engine::Ref<engine::Camera> camera;

  void Awake() override { Apply(); }
  void Update() override;
  int shown() const { return shown_; }

  static void Reflect(engine::TypeBuilder<VenueSwitch>& b);

 private:
  void Apply();
  int shown_ = -1;
};

}  // namespace football
