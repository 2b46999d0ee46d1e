#pragma once
// Makes a screen's buttons work without a pointer: a stick, the d-pad or the
// arrow keys move the focus to the nearest button above or below in line with
// it as laid out on the screen (else on in the list's order, round past the
// last), left and right step the focused item when it is a choice and go to
// the button beside otherwise, a submit button clicks it and a back button clicks the screen's
// back button. The focused button wears the focus colour. A screen opens
// with the focus on its first button, or on the one that led to the screen
// the player comes back from; it ignores the press that opened it.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/input/input_codes.h"

namespace engine {
template <class T>
class TypeBuilder;
class Button;
}  // namespace engine

namespace football {

class MenuNavigation : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Button>> buttons;
  engine::Ref<engine::Button> backButton;
  // Per button, the scene it leads to (or ""): coming back from there, it has the focus.
  std::vector<std::string> cameFrom;
  engine::Vec4 focusColor{0.98f, 0.80f, 0.22f, 1.0f};
  std::vector<std::string> verticalAxes{"P1_Vertical1", "P2_Vertical1"};
  std::vector<std::string> horizontalAxes{"P1_Horizontal1", "P2_Horizontal1"};
  std::vector<std::string> upButtons{"P1_Up", "P2_Up"};
  std::vector<std::string> downButtons{"P1_Down", "P2_Down"};
  std::vector<std::string> leftButtons{"P1_Left", "P2_Left"};
  std::vector<std::string> rightButtons{"P1_Right", "P2_Right"};
  std::vector<std::string> submitButtons{"P1_A", "P2_A", "P1_Start", "P2_Start"};
  std::vector<std::string> backButtons{"P1_B", "P2_B", "P1_Back", "P2_Back"};

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  int focus() const { return focus_; }
  void SetFocus(int index);

  static void Reflect(engine::TypeBuilder<MenuNavigation>& b);

 private:
  // -1, 0 or 1 along one direction this frame, with repeats while held.
  struct Repeat {
    int held = 0;
    double next = 0.0;
    int Step(int direction, double now);
  };
  int Direction(const std::vector<std::string>& axes, const std::vector<std::string>& negative,
                const std::vector<std::string>& positive, engine::KeyCode negativeKey,
                engine::KeyCode positiveKey) const;
  void ShowFocus();
  // The button nearest `from` in `direction` (canvas units, y up) and in line
  // with it; up and down without one go on in the list's order.
  int Neighbour(int from, engine::Vec2 direction) const;
  void Act(engine::Button& button);

  std::vector<engine::Vec4> colors_;
  int focus_ = 0;
  long openedFrame_ = -1;
  Repeat vertical_;
  Repeat horizontal_;
};

}  // namespace football
