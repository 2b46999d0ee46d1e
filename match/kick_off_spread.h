#pragma once
// No two matches alike: before the first frame every player of the scene
// takes his place a little off his mark (within `radius` metres on the
// ground, turned by up to `turnDegrees`), drawn from the run's seeded random
// source. The same seed gives the same places, so a match still repeats
// exactly; the players return to these places after each goal.
#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class KickOffSpread : public engine::Component {
 public:
  float radius = 0.75f;
  float turnDegrees = 10.0f;

  void Start() override;
  static void Reflect(engine::TypeBuilder<KickOffSpread>& b);
};

}  // namespace football
