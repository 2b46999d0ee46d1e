// A sound file among the game's data: read and checked as a scene naming it
// would, then converted to the mixer's format as its first play would.
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "platform/audio/audio_clip.h"

FOOTBALL_FUZZ_TARGET(sound) {
  fuzz::Prepare();
  const std::string path = fuzz::AssetCopy() + "/sounds/fuzz.wav";
  if (!fuzz::WriteFile(path, fuzz::Text(data, size))) return;
  std::string why;
  if (auto clip = engine::AudioClip::Load(path, "sounds/fuzz.wav", &why)) (void)clip->samples();
}
