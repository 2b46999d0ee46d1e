#pragma once
// A menu item that rebinds the first key of a named input: clicked, it waits
// for the next key (Escape cancels), binds it at once and stores it, so that
// the binding stays between runs. For an axis `sign` picks its positive or
// negative key.
#include <string>

#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine

namespace football {

class KeyBindingButton : public engine::Component {
 public:
  std::string input;
  int sign = 1;
  std::string caption;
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
  bool listening_ = false;
  long listenedAt_ = -1;
};

}  // namespace football
