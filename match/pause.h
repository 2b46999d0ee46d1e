#pragma once
// Freezing and resuming the match. Pausing and resuming only change the time
// scale; continuing also takes the goal picture away, so it is the way out
// of a pause and of the wait after a goal.
#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class BallController;

class Pause : public engine::Component {
 public:
  engine::Ref<BallController> ball;

  void PauseGame();
  void ContinueGame();

  static void Reflect(engine::TypeBuilder<Pause>& b);
};

}  // namespace football
