#pragma once
// A sound player on a scene object: its clip, volume, pitch and loop flag,
// started on waking when `playOnAwake` is set. One-shots play other clips
// over it. Without sound (headless, no device) every call does nothing.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace engine {

template <class T>
class TypeBuilder;

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;

  // Starts the clip from its beginning (a playing one restarts).
  void Play();
  void Stop();
  bool isPlaying() const;
  // Plays `other` once at volume × `volumeScale`, beside whatever plays.
  void PlayOneShot(const std::shared_ptr<AudioClip>& other, float volumeScale = 1.0f, float pitchScale = 1.0f);
  // Changes the volume of the playing clip too.
  void SetVolume(float v);

  void OnEnable() override;
  // A looping sound ends with its object.
  void OnDisable() override;

  static void Reflect(TypeBuilder<AudioSource>& b);

 private:
  unsigned long long voice_ = 0;
};

}  // namespace engine
