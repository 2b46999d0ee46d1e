#pragma once
// A menu item that rebinds the first key of a named input: clicked, it waits
// for the next key (Escape cancels), binds it at once and stores it, so that
// the binding stays between runs. For an axis `sign` picks its positive or
// negative key. A key that is already another input's of the same player
// listed on the screen swaps with it when it is that input's first key (the
// one shown), and is refused otherwise; the button says which for a moment.
#include <string>

#include "platform/assets/string_table.h"
#include "platform/core/component.h"

#include "platform/input/input_codes.h"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
class InputState;
}  // namespace engine

namespace football {

class KeyBindingButton : public engine::Component {
 public:
  std::string input;
  int sign = 1;
  engine::TextKey caption;
  engine::Ref<engine::Text> label;

  void Update() override;
  void Listen();
  bool listening() const { return listening_; }

  // The stored setting of a binding ("Key.P1_A", "Key.P1_Vertical1+").
  static std::string SettingKey(const std::string& input, int sign, bool isAxis);
  // Applies every stored binding to the running input map.
  static void ApplyStored();

  static void Reflect(engine::TypeBuilder<KeyBindingButton>& b);

 private:
  void Show();
  void Bind(engine::InputState& state, engine::KeyCode key);
  // The screen's button for an input (an axis's side), or none.
  const KeyBindingButton* ButtonFor(const std::string& input, int sign) const;
  bool listening_ = false;
  long listenedAt_ = -1;
  std::string notice_;  // a swap or a refusal, said for a moment
  double noticeUntil_ = 0.0;
};

}  // namespace football
