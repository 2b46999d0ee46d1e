/*
 * Plays a clip through the current mixer and remembers its voice id, so that later calls can stop
 * it, ask about it or change its volume. The id may outlive the voice: the mixer drops a finished
 * one, and isPlaying then says false.
 */
#include "platform/audio/audio_source.h"

#include "platform/assets/reflect.h"
#include "platform/audio/audio_mixer.h"

namespace engine {

void AudioSource::Play() {
  AudioMixer* m = AudioMixer::Current();
  if (!m) return;
  if (voice_) m->Stop(voice_);
  voice_ = m->Play(clip, volume, pitch, loop);
}

void AudioSource::Stop() {
  if (AudioMixer* m = AudioMixer::Current(); m && voice_) m->Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  AudioMixer* m = AudioMixer::Current();
  return m && voice_ && m->IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& other, float volumeScale, float pitchScale) {
  // The returned id is not kept, so Stop and SetVolume do not reach a one-shot.
  if (AudioMixer* m = AudioMixer::Current()) m->Play(other, volume * volumeScale, pitch * pitchScale, false);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (AudioMixer* m = AudioMixer::Current(); m && voice_) m->SetVolume(voice_, v);
}

void AudioSource::OnEnable() {
  // A sound that rang on through a disable is not started a second time.
  if (playOnAwake && !isPlaying()) Play();
}

void AudioSource::OnDisable() {
  if (loop) Stop();
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& b) {
  b.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine
