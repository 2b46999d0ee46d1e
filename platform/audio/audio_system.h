#pragma once
// Sound output through SDL's audio: opens the default device (SDL's dummy or
// disk driver, named by SDL_AUDIODRIVER, stand in where there is no sound
// card) and feeds it from the mixer. When no device opens, or the machine has
// neither a sound card nor a sound server, the game runs silent. A stored
// setting can turn the sound off while the game runs.
#include <memory>
#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/core/engine.h"

namespace engine {

class AudioSystem : public EngineSystem {
 public:
  struct Options {
    // A stored integer setting: 0 there silences the output (read each frame).
    std::string soundSetting;
    float masterVolume = 0.8f;
  };

  // Null with the reason when no device can be opened here.
  static std::unique_ptr<AudioSystem> Open(const Options& options, std::string* error);
  ~AudioSystem() override;

  void BeginFrame(Engine& engine) override;

  AudioMixer& mixer() { return mixer_; }
  std::string driverName() const;
  // Whether `engine` plays its sound on a device someone hears: an audio
  // system runs there, on a driver other than SDL's stand-ins (dummy, disk).
  static bool Audible(Engine& engine);

 private:
  AudioSystem() = default;
  static void Callback(void* self, unsigned char* stream, int bytes);

  Options options_;
  AudioMixer mixer_;
  unsigned device_ = 0;
  int channels_ = 2;
};

}  // namespace engine
