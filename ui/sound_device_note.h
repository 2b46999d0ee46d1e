#pragma once
// Says on the options screen when the game has no sound device to play on
// (it then plays silent whatever the sound choice says); empty otherwise.
#include <string>

#include "platform/assets/string_table.h"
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
  engine::TextKey silentNote = "options.no_sound_device";

  void Update() override;

  static void Reflect(engine::TypeBuilder<SoundDeviceNote>& b);
};

}  // namespace football
