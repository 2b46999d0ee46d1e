#pragma once
// Two ability references carried on a player for designers; no behaviour.
#include <memory>

#include "platform/core/component.h"
#include "skills/ability.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class PlayerHabilities : public engine::Component {
 public:
  std::shared_ptr<Ability> BasicKick;
  std::shared_ptr<Ability> PassBall;

  static void Reflect(engine::TypeBuilder<PlayerHabilities>& b);
};

}  // namespace football
