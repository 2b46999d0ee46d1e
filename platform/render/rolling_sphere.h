#pragma once
// Turns its object as a sphere of `radius` rolling over the ground would, from
// the object's own movement each frame. Meant for a visual child of a moving
// body whose own rotation does not roll (a carried or kinematic ball).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

template <class T>
class TypeBuilder;

class RollingSphere : public Component {
 public:
  float radius = 0.11f;

  void OnEnable() override { tracked_ = false; }
  void LateUpdate() override;
  static void Reflect(TypeBuilder<RollingSphere>& b);

 private:
  bool tracked_ = false;
  Vec3 last_{0.0f};
};

}  // namespace engine
