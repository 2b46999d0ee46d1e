#pragma once
// The full match scene for benchmarks, computer against computer after a
// few seconds of play: 11 a side as authored, or 22 a side with extra
// players made from the authored ones, on spots of their own or sharing
// their originals'.
#include <filesystem>
#include <memory>

#include "platform/core/engine.h"

namespace bench {

// Where a larger match's extra players play: on marking slots and field
// spots of their own, or on their originals' (two players for every spot).
enum class Spots { own, shared };

class BenchMatch {
 public:
  explicit BenchMatch(int perSide = 11, Spots spots = Spots::own);
  ~BenchMatch();
  BenchMatch(const BenchMatch&) = delete;
  BenchMatch& operator=(const BenchMatch&) = delete;

  // One frame of 1/60 s.
  void Frame();
  engine::Engine& engine() { return *engine_; }
  engine::Scene& scene() { return *scene_; }
  int players() const { return players_; }

  static constexpr float kFrame = 1.0f / 60.0f;
  // Played before measuring: the kick-off is over and everybody is at work.
  static constexpr int kWarmUpFrames = 300;

 private:
  std::filesystem::path tempAssets_;  // the folder of a larger match's scene
  std::unique_ptr<engine::Engine> engine_;
  engine::Scene* scene_ = nullptr;
  int players_ = 0;
};

// CPU seconds this thread has used.
double ThreadCpuSeconds();

}  // namespace bench
