/*
 * Shows a note in a text while the engine has no audible sound and empties it otherwise, asking
 * anew at each update; having no current engine counts as silent.
 */
#include "ui/sound_device_note.h"

#include "platform/assets/reflect.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_components.h"

namespace football {

void SoundDeviceNote::Update() {
  if (!text) return;
  engine::Engine* e = engine::Engine::Current();
  text->text = e && engine::AudioSystem::Audible(*e) ? "" : silentNote.Words();
}

void SoundDeviceNote::Reflect(engine::TypeBuilder<SoundDeviceNote>& b) {
  b.Field("text", &SoundDeviceNote::text).Field("silentNote", &SoundDeviceNote::silentNote);
}

}  // namespace football
