#pragma once
// A stamina record set directly on a component and advanced every frame.
#include "platform/core/component.h"
#include "skills/skill_var.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class PlayerAttributes : public engine::Component {
 public:
  SkillVar Stamina;

  void Update() override { Stamina.Update(); }

  static void Reflect(engine::TypeBuilder<PlayerAttributes>& b);
};

}  // namespace football
