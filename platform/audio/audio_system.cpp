/*
 * Connects the mixer to an SDL output device. Open looks for a sound outlet, starts SDL's audio,
 * opens the device and only then lets it run; from there SDL calls Callback on its own thread,
 * which fills each block from the mixer. BeginFrame runs with the game's frames and carries the
 * stored sound setting over to the master volume. The mixer's lock is what lets the two sides
 * meet.
 */
#include "platform/audio/audio_system.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/audio/audio_clip.h"

namespace engine {

namespace {
// Whether this machine has anything to play sound on: a sound card, or a
// sound server of the desktop. Without, SDL's drivers are not even asked
// (ALSA would print its complaints), unless SDL_AUDIODRIVER names one.
bool MightHaveSound() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (driver && *driver) return true;
  // With an error code, a path that cannot be examined counts as absent instead of throwing.
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  const std::filesystem::path r(runtime);
  return std::filesystem::exists(r / "pulse" / "native", ec) || std::filesystem::exists(r / "pipewire-0", ec);
}
}  // namespace

std::unique_ptr<AudioSystem> AudioSystem::Open(const Options& options, std::string* error) {
  if (!MightHaveSound()) {
    if (error) *error = "no sound card or sound server here";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<AudioSystem> s(new AudioSystem());
  s->options_ = options;
  SDL_AudioSpec want{}, have{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioSystem::Callback;
  // The object lives on the heap, so this pointer stays good when the unique_ptr is handed to the
  // caller.
  want.userdata = s.get();
  // Only the channel count may differ from the request. SDL converts the rest itself, so Callback
  // can count on floats at kSampleRate.
  s->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (s->device_ == 0) {
    if (error) *error = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  s->channels_ = have.channels;
  s->mixer_.SetMasterVolume(options.masterVolume);
  // SDL opens devices paused, so channels_ and the volume are in place before the first callback.
  SDL_PauseAudioDevice(s->device_, 0);
  return s;
}

AudioSystem::~AudioSystem() {
  // Closed here, before the members go: the callback uses mixer_ until the device is shut.
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string AudioSystem::driverName() const {
  const char* d = SDL_GetCurrentAudioDriver();
  return d ? d : "";
}

bool AudioSystem::Audible(Engine& engine) {
  const AudioSystem* audio = engine.system<AudioSystem>();
  if (!audio) return false;
  const std::string driver = audio->driverName();
  return driver != "dummy" && driver != "disk";
}

void AudioSystem::Callback(void* self, unsigned char* stream, int bytes) {
  auto* s = static_cast<AudioSystem*>(self);
  std::memset(stream, 0, static_cast<std::size_t>(bytes));
  // For stereo, 8192 bytes are 2048 floats, or 1024 frames.
  const int frames = bytes / static_cast<int>(sizeof(float)) / s->channels_;
  s->mixer_.Mix(reinterpret_cast<float*>(stream), frames, s->channels_);
}

void AudioSystem::BeginFrame(Engine& engine) {
  if (options_.soundSetting.empty()) return;
  // A setting never stored reads as 1, so sound is on by default. A master volume set elsewhere is
  // replaced at the next frame when a setting is named.
  bool on = engine.settings().GetInt(options_.soundSetting, 1) != 0;
  float want = on ? options_.masterVolume : 0.0f;
  if (mixer_.masterVolume() != want) mixer_.SetMasterVolume(want);
}

}  // namespace engine
