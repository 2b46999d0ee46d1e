#pragma once
// The caption under an ability gauge, which changes with the ability it
// shows: a team with the ball sees its kick and pass gauges, a team without
// it the hold and the slide (the HUD's gauges switch abilities the same way).
#include <string>

#include "match/match_types.h"
#include "platform/assets/string_table.h"
#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine

namespace football {

class GaugeCaption : public engine::Component {
 public:
  CampTeam team = CampTeam::Team_A;
  engine::Ref<engine::Text> text;
  engine::TextKey withBall;
  engine::TextKey withoutBall;

  void Update() override;

  static void Reflect(engine::TypeBuilder<GaugeCaption>& b);
};

}  // namespace football
