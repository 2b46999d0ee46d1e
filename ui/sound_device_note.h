#pragma once
// Says on the options screen when the game has no sound device to play on
// (it then plays silent whatever the sound choice says); empty otherwise.
#include <string>

#include "platform/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine

namespace football {

class SoundDeviceNote : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  std::string silentNote = "No sound device here: the game plays silent";

  void Update() override;

  static void Reflect(engine::TypeBuilder<SoundDeviceNote>& b);
};

}  // namespace football
