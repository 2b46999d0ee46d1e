#pragma once
// Mixes the playing sounds into the output, without SDL: the audio device's
// thread pulls samples through Mix, game code starts and stops voices from
// the main thread. Every call takes the mixer's lock.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class AudioClip;
class EngineLocals;

class AudioMixer {
 public:
  using VoiceId = std::uint64_t;

  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // The mixer of the open audio device of the engine current on the thread
  // (the one made last while it was current), or null (no sound: nothing plays).
  static AudioMixer* Current();

  // Starts a clip; `pitch` 1 plays it as recorded. Returns 0 for no clip.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop);
  void Stop(VoiceId voice);
  void SetVolume(VoiceId voice, float volume);
  bool IsPlaying(VoiceId voice) const;
  int playingCount() const;

  // Everything together: 0 silences the output while voices go on.
  void SetMasterVolume(float volume);
  float masterVolume() const;

  // Adds the next `frames` frames of `channels` interleaved channels to
  // `out` (which the caller cleared) and moves every voice on.
  void Mix(float* out, int frames, int channels);

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
  };
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  VoiceId next_ = 1;
  float master_ = 1.0f;
  // The engine values it was made current in, and the mixer current there before.
  EngineLocals* home_;
  AudioMixer* previous_ = nullptr;
};

}  // namespace engine
