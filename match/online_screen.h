#pragma once
// The "Play online" screen: host a match on this machine (the status says
// where a guest can join it) or type the host's address and join. While the
// address is being typed the keys are the field's: typed text goes in,
// Backspace takes the last character away, Enter joins, Escape stops typing;
// nothing else on the screen sees them. Leaving the screen stops hosting or
// joining, unless the match is beginning.
#include <string>

#include "platform/assets/string_table.h"
#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine

namespace football {

class OnlineScreen : public engine::Component {
 public:
  engine::Ref<engine::Text> status;
  engine::Ref<engine::Text> address;  // the field's label
  engine::TextKey addressCaption = "online.address";
  engine::TextKey addressHint = "online.address_hint";
  // The longest address a person types (a machine's name and a port).
  int maxLength = 64;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The screen's buttons.
  void HostMatch();
  void EditAddress();
  void JoinMatch();
  void Cancel();

  bool editing() const { return editing_; }
  const std::string& typed() const { return typed_; }

  static void Reflect(engine::TypeBuilder<OnlineScreen>& b);

 private:
  void Type();
  void Show();
  std::string typed_;
  bool editing_ = false;
};

}  // namespace football
