#pragma once
// The score label: both goal counters, every frame (also while the match is
// frozen after a goal).
#include <string>

#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine

namespace football {

class Score : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

  void Update() override;
  // "ScoreA ScoreB", e.g. "2 1".
  static std::string Label();

  static void Reflect(engine::TypeBuilder<Score>& b);
};

}  // namespace football
