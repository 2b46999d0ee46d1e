#pragma once
// How a team's selection marker looks, by who drives the team: a person's
// player wears a ring of that person's colour with "P1" or "P2" over his
// head, so that each person finds his own at a glance; the computer's
// selected player gets a thin quiet ring and no label. Sits on the marker
// the team's selector places (it finds its team by that).
#include <string>

#include "platform/core/component.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
class MeshRenderer;
class Text;
}  // namespace engine

namespace football {

class SelectionMarker : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> ring;
  engine::Ref<engine::GameObject> label;  // the canvas over the player's head
  engine::Ref<engine::Text> labelText;
  engine::Vec4 player1Color{1.0f, 0.86f, 0.10f, 1.0f};
  engine::Vec4 player2Color{0.25f, 0.75f, 1.0f, 1.0f};
  engine::Vec4 computerColor{0.92f, 0.92f, 0.95f, 1.0f};
  std::string player1Label = "P1";
  std::string player2Label = "P2";
  float personRing = 0.68f;    // inner radius of a person's ring (of 1)
  float computerRing = 0.88f;  // and of the computer's, thinner

  void LateUpdate() override;

  static void Reflect(engine::TypeBuilder<SelectionMarker>& b);
};

}  // namespace football
