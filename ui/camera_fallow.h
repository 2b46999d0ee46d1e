#pragma once
// A plain follower: keeps the offset it had to one object before its first
// frame; its rotation never changes.
#include "platform/core/component.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class CameraFallow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> player;

  void Start() override;
  void LateUpdate() override;
  const engine::Vec3& Offset() const { return offset; }

  static void Reflect(engine::TypeBuilder<CameraFallow>& b);

 private:
  engine::Vec3 offset{0.0f};
};

}  // namespace football
