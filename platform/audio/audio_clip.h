#pragma once
// A sound: a WAV file under the asset folder, checked when it loads and
// turned into the mixer's format (mono floats at kSampleRate) the first time
// it plays, shared by every source naming it. A run that plays nothing
// (headless) never converts a sound.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/assets/load_context.h"

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  // What a sound file may be: the rates recordings use, a few channels and a
  // few minutes, so that a broken header cannot ask for gigabytes.
  static constexpr int kMinFileRate = 4000;
  static constexpr int kMaxFileRate = 192000;
  static constexpr int kMaxChannels = 8;
  static constexpr double kMaxSeconds = 300.0;
  static constexpr std::uint64_t kMaxConversionBytes = 256ull << 20;

  // Reads and checks a WAV file; null with the problem in `error` when it
  // cannot be played.
  static std::shared_ptr<AudioClip> Load(const std::string& fullPath, const std::string& name, std::string* error);
  // A clip made from samples (mono, kSampleRate), for tests and made-up sounds.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples);

  const std::string& name() const { return name_; }
  // The samples in the mixer's format, converted on the first call.
  const std::vector<float>& samples() const;
  float seconds() const { return seconds_; }
  // The samples have been converted (the clip has been played).
  bool converted() const { return converted_; }

 private:
  void Convert() const;

  std::string name_;
  float seconds_ = 0.0f;
  // The file's samples as read, until they are converted.
  mutable std::vector<std::uint8_t> raw_;
  std::uint16_t format_ = 0;
  int channels_ = 1;
  int rate_ = kSampleRate;
  mutable std::once_flag once_;
  mutable bool converted_ = false;
  mutable std::vector<float> samples_;
};

// A clip field holds the WAV file's path under the asset folder; the file is
// read and checked when the scene loads, so a broken one stops the load.
void ReadValue(std::shared_ptr<AudioClip>& out, const Json& j, LoadContext& ctx);
struct WriteContext;
Json WriteValue(const std::shared_ptr<AudioClip>& v, const WriteContext& ctx);

}  // namespace engine
