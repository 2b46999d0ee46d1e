/*
 * Makes AudioSource known to the type registry under that same name.
 */
#include "platform/assets/reflect.h"
#include "platform/audio/audio_source.h"
#include "platform/register.h"

namespace engine {

void RegisterAudioTypes() { TypeRegistry::Get().RegisterComponent<AudioSource>("AudioSource"); }

}  // namespace engine
