#include "platform/audio/audio_clip.h"

#include <SDL.h>

#include <cstring>
#include <map>
#include <mutex>

#include "platform/assets/asset_database.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples) {
  auto c = std::make_shared<AudioClip>();
  c->name_ = std::move(name);
  c->samples_ = std::move(samples);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& fullPath, const std::string& name, std::string* error) {
  SDL_AudioSpec wavFormat;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(fullPath.c_str(), &wavFormat, &buffer, &length)) {
    if (error) *error = std::string("not a readable WAV file (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, 1, kSampleRate) < 0) {
    SDL_FreeWAV(buffer);
    if (error) *error = std::string("a sample format that cannot be converted (") + SDL_GetError() + ")";
    return nullptr;
  }
  std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult) + 16);
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    if (error) *error = std::string("cannot convert the samples (") + SDL_GetError() + ")";
    return nullptr;
  }
  const int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
  std::vector<float> samples(static_cast<std::size_t>(bytes) / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  return FromSamples(name, std::move(samples));
}

void ReadValue(std::shared_ptr<AudioClip>& out, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) {
    ctx.Error("expected the path of a WAV file (a string) or null");
    return;
  }
  const std::string path = j.get<std::string>();
  if (!ctx.assets()) {
    ctx.Error("sound files cannot be found here");
    return;
  }
  if (!ctx.assets()->Exists(path)) {
    ctx.Error("no sound file \"" + path + "\"");
    return;
  }
  // Decoded once per file for the whole process, and shared by every engine
  // (a clip is not changed once decoded); engines loading at once take turns.
  static std::mutex lock;
  static std::map<std::string, std::shared_ptr<AudioClip>> cache;
  std::lock_guard<std::mutex> guard(lock);
  const std::string full = ctx.assets()->FullPath(path);
  if (auto it = cache.find(full); it != cache.end()) {
    out = it->second;
    return;
  }
  std::string why;
  out = AudioClip::Load(full, path, &why);
  if (!out) {
    ctx.Error("sound file \"" + path + "\": " + why);
    return;
  }
  cache[full] = out;
}

Json WriteValue(const std::shared_ptr<AudioClip>& v, const WriteContext&) { return v ? Json(v->name()) : Json(); }

}  // namespace engine
