#pragma once
// A sound: a WAV file under the asset folder, decoded once into the mixer's
// format (mono floats at kSampleRate) and shared by every source naming it.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/load_context.h"

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  // Decodes a WAV file; null with the problem in `error` when it cannot.
  static std::shared_ptr<AudioClip> Load(const std::string& fullPath, const std::string& name, std::string* error);
  // A clip made from samples (mono, kSampleRate), for tests and made-up sounds.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  float seconds() const { return static_cast<float>(samples_.size()) / kSampleRate; }

 private:
  std::string name_;
  std::vector<float> samples_;
};

// A clip field holds the WAV file's path under the asset folder; the file is
// decoded when the scene loads, so a broken one stops the load.
void ReadValue(std::shared_ptr<AudioClip>& out, const Json& j, LoadContext& ctx);
struct WriteContext;
Json WriteValue(const std::shared_ptr<AudioClip>& v, const WriteContext& ctx);

}  // namespace engine
