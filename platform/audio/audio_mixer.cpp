/*
 * Keeps a list of voices, each a clip with its own reading position, and sums them into the output
 * block. Play adds a voice and returns its id, by which the other calls find it; Mix moves the
 * voices on and drops those that have ended. One mutex covers the list and the master volume, so a
 * change made by game code lands between two blocks. The constructor and destructor keep track of
 * which mixer is current in an engine.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine_local.h"

namespace engine {
namespace {
// Each engine's mixer (of its sound device), which its sources play through.
const EngineLocal<AudioMixer*> kCurrent;
}  // namespace

// home_ is declared before previous_, which is read through it. It is remembered so that the
// destructor changes the same engine's value, whichever engine is current by then.
AudioMixer::AudioMixer() : home_(&EngineLocals::Current()), previous_(kCurrent.In(*home_)) {
  kCurrent.In(*home_) = this;
}

AudioMixer::~AudioMixer() {
  AudioMixer*& current = kCurrent.In(*home_);
  if (current == this) current = previous_;
}

AudioMixer* AudioMixer::Current() { return kCurrent; }

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) {
  // samples() may convert the clip, so it runs before the lock is taken and the audio thread does
  // not wait for it. Refusing empty clips also keeps Mix from wrapping by a length of zero.
  if (!clip || clip->samples().empty()) return 0;
  std::lock_guard lock(mutex_);
  Voice v;
  // Ids count up from 1 and are not reused, so an old id cannot reach a newer voice, and 0 can
  // mean none.
  v.id = next_++;
  v.clip = std::move(clip);
  v.volume = std::max(0.0f, volume);
  v.pitch = std::clamp(pitch, 0.1f, 4.0f);
  v.loop = loop;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void AudioMixer::Stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.id == voice) v.volume = std::max(0.0f, volume);
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

int AudioMixer::playingCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

void AudioMixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

void AudioMixer::Mix(float* out, int frames, int channels) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    const std::vector<float>& s = v.clip->samples();
    const double length = static_cast<double>(s.size());
    const float gain = v.volume * master_;
    for (int f = 0; f < frames; ++f) {
      if (v.position >= length) {
        if (!v.loop) break;
        // Keeps the fraction: with 100 samples and pitch 1.5, position 99 moves to 100.5 and wraps
        // to 0.5, so the loop stays in step.
        v.position = std::fmod(v.position, length);
      }
      // Linear interpolation between neighbouring samples (pitch changes).
      std::size_t i = static_cast<std::size_t>(v.position);
      float frac = static_cast<float>(v.position - static_cast<double>(i));
      float a = s[i];
      // After the last sample a loop blends towards its first one, and a single play towards
      // silence.
      float b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
      float value = (a + (b - a) * frac) * gain;
      for (int c = 0; c < channels; ++c) out[f * channels + c] += value;
      v.position += v.pitch;
    }
  }
  // Looping voices stay until Stop.
  std::erase_if(voices_,
                [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.clip->samples().size()); });
  // Keep loud moments from wrapping around.
  for (int i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
