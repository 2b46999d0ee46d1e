// Sound: clips decoded from WAV files, the mixer's voices, and output through
// SDL with its disk driver standing in for a sound card.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/register.h"
#include "temp_assets.h"

using namespace engine;

namespace {

// The sine moves 0.05 radian a sample, so it first reaches `level` near sample 31 (0.05 * 31.4 is
// a quarter turn). A clip shorter than that stays quieter: ten samples at the default level peak
// at about 0.22.
std::shared_ptr<AudioClip> Tone(int samples, float level = 0.5f) {
  std::vector<float> s(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) s[static_cast<std::size_t>(i)] = level * std::sin(static_cast<float>(i) * 0.05f);
  return AudioClip::FromSamples("tone", std::move(s));
}

// The largest distance from zero on either side, so a wave's negative half counts as well. An
// empty vector gives 0, the same as silence.
float Peak(const std::vector<float>& v) {
  float p = 0.0f;
  for (float x : v) p = std::max(p, std::fabs(x));
  return p;
}

// A 16-bit WAV file of `rate` Hz holding a square wave (`samples` a channel).
std::string Wav(int rate, int samples, int channels = 1) {
  std::string data;
  for (int i = 0; i < samples * channels; ++i) {
    // Dividing by the channel count first gives the frame number, so all channels of a frame carry
    // the same value. The sign flips every 20 frames: in stereo, entries 40 and 41 are both frame
    // 20 and both hold 8000.
    std::int16_t v = (i / channels / 20) % 2 ? 8000 : -8000;
    data.append(reinterpret_cast<const char*>(&v), 2);
  }
  // Both helpers copy the integer's bytes as they lie in memory, as the samples above do. WAV is
  // little-endian, so the file comes out right only on a little-endian machine.
  auto u32 = [](std::uint32_t x) { return std::string(reinterpret_cast<const char*>(&x), 4); };
  auto u16 = [](std::uint16_t x) { return std::string(reinterpret_cast<const char*>(&x), 2); };
  const auto frameBytes = static_cast<std::uint16_t>(2 * channels);
  // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the format chunk, 8 of the data
  // chunk's head, then the samples. 2205 mono samples are 4410 bytes of data, which gives 4446.
  return "RIFF" + u32(static_cast<std::uint32_t>(36 + data.size())) + "WAVEfmt " + u32(16) + u16(1) +
         u16(static_cast<std::uint16_t>(channels)) + u32(static_cast<std::uint32_t>(rate)) +
         u32(static_cast<std::uint32_t>(rate) * frameBytes) + u16(frameBytes) + u16(16) + "data" +
         u32(static_cast<std::uint32_t>(data.size())) + data;
}

}  // namespace

TEST(AudioMixerTest, VoicesMixEndAndLoopAndTheMasterVolumeSilences) {
  AudioMixer m;
  EXPECT_EQ(AudioMixer::Current(), &m);
  auto shot = m.Play(Tone(100), 1.0f, 1.0f, false);
  auto loop = m.Play(Tone(50), 0.5f, 1.0f, true);
  // A missing clip starts no voice and yields handle 0, so 0 must not be the handle of a voice
  // that plays.
  EXPECT_EQ(m.Play(nullptr, 1.0f, 1.0f, false), 0u);
  std::vector<float> out(2 * 64, 0.0f);
  m.Mix(out.data(), 64, 2);
  EXPECT_GT(Peak(out), 0.1f);
  // The output is interleaved, so entries 10 and 11 are the two channels of frame 5.
  EXPECT_EQ(out[10], out[11]) << "both channels carry the same sound";
  std::vector<float> more(2 * 64, 0.0f);
  // The voices move on only as frames are mixed. After this call 128 frames have been asked for:
  // past the end of the 100-sample shot, and more than twice round the 50-sample loop.
  m.Mix(more.data(), 64, 2);
  EXPECT_FALSE(m.IsPlaying(shot)) << "a one-shot ends with its clip";
  EXPECT_TRUE(m.IsPlaying(loop)) << "a loop goes round";
  // The loop is still playing here, so the zeros that follow come from the volume and not from a
  // lack of voices.
  m.SetMasterVolume(0.0f);
  std::vector<float> quiet(2 * 64, 0.0f);
  m.Mix(quiet.data(), 64, 2);
  EXPECT_EQ(Peak(quiet), 0.0f);
  m.Stop(loop);
  EXPECT_EQ(m.playingCount(), 0);
}

TEST(AudioSourceTest, SourcesPlayThroughTheMixerAndALoopEndsWithItsObject) {
  Engine e;
  Scene& s = e.NewScene();
  AudioMixer m;
  // The source is never handed `m`, yet `m` counts its voices, so the mixer has to exist before
  // Play is called.
  auto* src = s.CreateGameObject("Crowd")->AddComponent<AudioSource>();
  src->clip = Tone(200);
  src->loop = true;
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  // A one-shot gets a voice of its own beside the loop. The test mixes nothing, so even ten
  // samples cannot run out before the counts are checked.
  src->PlayOneShot(Tone(10));
  EXPECT_EQ(m.playingCount(), 2);
  src->gameObject()->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(m.playingCount(), 1) << "the one-shot plays on";
}

TEST(AudioClipTest, WavFilesAreDecodedToTheMixerRateAndABrokenOneNamesItself) {
  engine::test::TempAssets assets("audio_clip", {"sounds"});
  // The unnamed stream closes at the end of the statement, so the whole file is on disk before
  // Load reads it. 2205 samples at 22050 Hz last 0.1 s.
  std::ofstream(assets.root() / "sounds/square.wav", std::ios::binary) << Wav(22050, 2205);
  std::ofstream(assets.root() / "sounds/broken.wav") << "not a sound";
  std::string why;
  auto clip = AudioClip::Load((assets.root() / "sounds/square.wav").string(), "square", &why);
  ASSERT_TRUE(clip) << why;
  EXPECT_NEAR(clip->seconds(), 0.1f, 0.01f);
  // This has to be checked before samples() is called below, since asking for the samples is what
  // brings the conversion about.
  EXPECT_FALSE(clip->converted()) << "a sound nobody plays is never resampled";
  // Resampling rings a little at the square's edges.
  EXPECT_NEAR(Peak(clip->samples()), 8000.0f / 32768.0f, 0.08f);
  EXPECT_FALSE(AudioClip::Load((assets.root() / "sounds/broken.wav").string(), "broken", &why));
  EXPECT_FALSE(why.empty());

  assets.Write("scenes/s.json", R"({"objects": [{"name": "A", "components": [
      {"type": "AudioSource", "clip": "sounds/broken.wav"}]}]})");
  assets.Write("scenes/missing.json", R"({"objects": [{"name": "A", "components": [
      {"type": "AudioSource", "clip": "sounds/nothing.wav"}]}]})");
  // The scenes name AudioSource by its type string, so the types must be registered before either
  // scene is loaded.
  RegisterPlatformTypes();
  Engine e(EngineConfig{assets.root().string(), "", 1});
  std::string broken = engine::test::TempAssets::LoadErrorOf(e, "s");
  EXPECT_NE(broken.find("sounds/broken.wav"), std::string::npos) << broken;
  std::string missing = engine::test::TempAssets::LoadErrorOf(e, "missing");
  EXPECT_NE(missing.find("no sound file \"sounds/nothing.wav\""), std::string::npos) << missing;
}

TEST(AudioClipTest, AFileOutsideWhatSoundsCanBeIsRefusedBeforeAnythingIsConverted) {
  engine::test::TempAssets assets("audio_bounds", {"sounds"});
  // The first rate would turn a file of about 260 KB into 132300 seconds, close to 37 hours. The
  // three lowest rates also give more than 301 s, yet the message must name the rate.
  struct Case {
    int rate, channels, samples;
    const char* expected;  // "" when the file plays
  } cases[] = {
      {1, 1, 132300, "a sample rate of 1 Hz"},  // would be resampled to a length of hours
      {12, 1, 132300, "a sample rate of 12 Hz"},
      {200, 1, 132300, "a sample rate of 200 Hz"},
      {1000000, 1, 2000, "a sample rate of 1000000 Hz"},
      {22050, 9, 100, "9 channels"},
      {4000, 1, 4000 * 301, "301 s long"},
      {4000, 1, 400, ""},
      {192000, 8, 1920, ""},
  };
  for (const Case& c : cases) {
    const auto file = assets.root() / "sounds/case.wav";
    std::ofstream(file, std::ios::binary) << Wav(c.rate, c.samples, c.channels);
    std::string why;
    auto clip = AudioClip::Load(file.string(), "case", &why);
    if (*c.expected == 0) {
      ASSERT_TRUE(clip) << c.rate << " Hz: " << why;
      // The size is divided by the sample rate alone, so samples() must hold one value a frame.
      // The 8-channel case lasts 1920 / 192000 = 0.01 s; with its channels left interleaved it
      // would seem to last 0.08 s.
      EXPECT_NEAR(static_cast<float>(clip->samples().size()) / AudioClip::kSampleRate,
                  static_cast<float>(c.samples) / static_cast<float>(c.rate), 0.01f);
    } else {
      EXPECT_FALSE(clip) << c.rate << " Hz";
      EXPECT_NE(why.find(c.expected), std::string::npos) << why;
    }
  }
}

// Without a sound card SDL's disk driver writes the output to a file: what
// the game plays must reach it.
TEST(AudioSystemTest, SoundReachesTheDeviceAndTheSettingSilencesIt) {
  // The process id keeps test runs going on at the same time from writing to the same file.
  auto out = std::filesystem::temp_directory_path() / ("football_audio_" + std::to_string(::getpid()) + ".raw");
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "1", 1);
  {
    // `audio` is declared after the engine and so is destroyed first. Both are gone when the block
    // ends, before the output file is read back.
    Engine e;
    AudioSystem::Options o;
    o.soundSetting = "Sound";
    std::string why;
    auto audio = AudioSystem::Open(o, &why);
    ASSERT_TRUE(audio) << why;
    EXPECT_EQ(audio->driverName(), "disk");
    audio->mixer().Play(Tone(44100, 0.8f), 1.0f, 1.0f, false);
    // The device is fed while this thread sleeps; without the wait the tone might not have reached
    // the file before the volume is cut.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    e.settings().SetInt("Sound", 0);
    // A changed setting reaches the mixer in BeginFrame, so each SetInt needs a BeginFrame before
    // the volume is checked.
    audio->BeginFrame(e);
    EXPECT_EQ(audio->mixer().masterVolume(), 0.0f);
    e.settings().SetInt("Sound", 1);
    audio->BeginFrame(e);
    EXPECT_GT(audio->mixer().masterVolume(), 0.0f);
  }
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");
  ::unsetenv("SDL_DISKAUDIODELAY");
  std::ifstream in(out, std::ios::binary);
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(out);
  ASSERT_GE(bytes.size(), 4096u);
  std::vector<float> samples(bytes.size() / sizeof(float));
  // The bytes are read as raw floats. Copying them avoids an unaligned cast, and the division
  // above has already dropped an incomplete float at the end.
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  EXPECT_GT(Peak(samples), 0.3f) << "the tone was written out";
}
