#pragma once
// A menu item that steps through a list of choices kept in stored settings:
// each choice writes one value to each of `settings` (a window size writes a
// width and a height). It shows "caption: label", and a colour swatch when
// the choices have colours (kits). Clicking or right steps forward, left
// steps back; a setting changed elsewhere (a key toggling full screen) shows
// at once; so does a value no choice holds, when `showUnlisted` (the
// window's real size).
#include <string>
#include <vector>

#include "platform/assets/string_table.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
class Image;
class Text;
}  // namespace engine

namespace football {

class ChoiceButton : public engine::Component {
 public:
  engine::TextKey caption;
  std::vector<std::string> settings;
  std::vector<std::vector<int>> values;  // per choice, one value per setting
  std::vector<engine::TextKey> labels;   // per choice
  // The choice shown while the settings hold none of the listed values.
  int defaultChoice = 0;
  // Show the values the settings hold ("1272 x 715") while they are none of
  // the listed ones, rather than the default choice's label.
  bool showUnlisted = false;
  engine::Ref<engine::Text> label;
  // A setting whose value this choice steps over (the other team's kit),
  // and what that setting counts as while it holds nothing.
  std::string avoidSetting;
  int avoidDefault = -1;
  engine::Ref<engine::Image> swatch;
  std::vector<engine::Vec4> swatchColors;  // per choice

  void Awake() override { Show(); }
  void Update() override { Show(); }

  void Next() { Step(1); }
  void Previous() { Step(-1); }
  // The choice the settings hold now (-1: none of them, when `showUnlisted`).
  int Current() const;

  static void Reflect(engine::TypeBuilder<ChoiceButton>& b);

 private:
  void Step(int by);
  void Show();
  // The choice last stepped to: steps go on from it when the settings were
  // changed to something else since (a window fitted to a smaller screen).
  int stepped_ = -1;
};

}  // namespace football
