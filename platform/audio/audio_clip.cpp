/*
 * Loads WAV files in two stages, so that a sound nobody plays costs only its raw bytes. Load reads
 * the file, checks its header against the limits and keeps the bytes as they were. The first
 * samples() call runs Convert, which turns them into mono floats and gives the raw bytes up.
 * ReadValue connects this to data files, handing out one clip per full path from a cache the whole
 * process shares.
 */
#include "platform/audio/audio_clip.h"

#include <SDL.h>

#include <cstring>
#include <map>
#include <mutex>

#include "platform/assets/asset_database.h"
#include "platform/core/log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples) {
  auto c = std::make_shared<AudioClip>();
  c->name_ = std::move(name);
  c->seconds_ = static_cast<float>(samples.size()) / kSampleRate;
  c->samples_ = std::move(samples);
  // Uses up the flag, so samples() returns the given samples and does not enter Convert, for which
  // such a clip has no raw bytes.
  std::call_once(c->once_, [&c] { c->converted_ = true; });
  return c;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& fullPath, const std::string& name, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(fullPath.c_str(), &wav, &buffer, &length))
    return fail(std::string("not a readable WAV file (") + SDL_GetError() + ")");
  // Copied so that SDL's buffer can be freed at once; the early returns below then have nothing to
  // release.
  std::vector<std::uint8_t> raw(buffer, buffer + length);
  SDL_FreeWAV(buffer);
  if (wav.freq < kMinFileRate || wav.freq > kMaxFileRate)
    return fail("a sample rate of " + std::to_string(wav.freq) + " Hz (sounds play from " +
                std::to_string(kMinFileRate) + " to " + std::to_string(kMaxFileRate) + " Hz)");
  if (wav.channels < 1 || wav.channels > kMaxChannels)
    return fail(std::to_string(wav.channels) + " channels (sounds have 1 to " + std::to_string(kMaxChannels) + ")");
  // Bytes of one frame across the channels: 16-bit stereo gives 16 / 8 * 2 = 4, so 1,764,000 bytes
  // at 44100 Hz last 10 s.
  const double frameBytes = static_cast<double>(SDL_AUDIO_BITSIZE(wav.format)) / 8.0 * wav.channels;
  const double seconds = frameBytes > 0 ? static_cast<double>(length) / frameBytes / wav.freq : 0.0;
  if (seconds > kMaxSeconds)
    return fail(std::to_string(static_cast<long>(seconds)) + " s long (sounds last at most " +
                std::to_string(static_cast<long>(kMaxSeconds)) + " s)");
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 1, kSampleRate) < 0)
    return fail(std::string("a sample format that cannot be converted (") + SDL_GetError() + ")");
  // The conversion buffer grows to length * len_mult bytes. The product is taken in 64 bits so
  // that it cannot wrap, and the limit also keeps the sizes Convert casts to int in range.
  if (static_cast<std::uint64_t>(length) * static_cast<std::uint64_t>(cvt.len_mult) > kMaxConversionBytes)
    return fail("too many samples to convert");
  auto c = std::make_shared<AudioClip>();
  c->name_ = name;
  c->seconds_ = static_cast<float>(seconds);
  c->raw_ = std::move(raw);
  c->format_ = wav.format;
  c->channels_ = wav.channels;
  c->rate_ = wav.freq;
  return c;
}

// Threads asking at the same time wait here until the one conversion is done. The first caller
// pays for it.
const std::vector<float>& AudioClip::samples() const {
  std::call_once(once_, [this] { Convert(); });
  return samples_;
}

void AudioClip::Convert() const {
  // Set before the work, so it is also true after a failed conversion, which leaves samples_
  // empty.
  converted_ = true;
  std::vector<std::uint8_t> raw = std::move(raw_);
  raw_.clear();
  SDL_AudioCVT cvt;
  // Load checked that the format converts and that the work fits.
  if (SDL_BuildAudioCVT(&cvt, format_, static_cast<Uint8>(channels_), rate_, AUDIO_F32SYS, 1, kSampleRate) < 0) return;
  // SDL converts in place, so the buffer must hold the largest intermediate stage, not just the
  // input.
  std::vector<Uint8> work(raw.size() * static_cast<std::size_t>(cvt.len_mult) + 16);
  std::memcpy(work.data(), raw.data(), raw.size());
  cvt.buf = work.data();
  cvt.len = static_cast<int>(raw.size());
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    log::Error("sound \"" + name_ + "\": cannot convert the samples (" + SDL_GetError() + ")");
    return;
  }
  // A file already in mono floats at kSampleRate needs no conversion, and its length is then that
  // of the raw bytes.
  const int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(raw.size());
  samples_.resize(static_cast<std::size_t>(bytes) / sizeof(float));
  std::memcpy(samples_.data(), work.data(), samples_.size() * sizeof(float));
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
  // Holds its clips until the process ends. Only successes are stored, so a file that failed is
  // tried again at the next read.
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

// The name is the asset path ReadValue passed to Load, so a written field reads back to the same
// file.
Json WriteValue(const std::shared_ptr<AudioClip>& v, const WriteContext&) { return v ? Json(v->name()) : Json(); }

}  // namespace engine
