// The cost of one frame of the full match, headless, computer against
// computer with every behaviour at work (bench_match.h): the budget is 300
// game seconds per CPU second (55 us a frame) on one core, and 22 a side at
// most 2.2 times the cost of 11 a side.
#include <benchmark/benchmark.h>

#include "bench/bench_match.h"

namespace {

using bench::BenchMatch;
using bench::Spots;

void MeasureFrames(benchmark::State& state, Spots spots) {
  BenchMatch match(static_cast<int>(state.range(0)), spots);
  const double cpuStart = bench::ThreadCpuSeconds();
  for (auto _ : state) match.Frame();
  const double cpu = bench::ThreadCpuSeconds() - cpuStart;
  const double frames = static_cast<double>(state.iterations());
  state.counters["players"] = match.players();
  state.counters["game_s_per_cpu_s"] = frames * BenchMatch::kFrame / cpu;
  state.counters["us_per_frame"] = 1e6 * cpu / frames;
}

void BM_MatchFrame(benchmark::State& state) { MeasureFrames(state, Spots::own); }
BENCHMARK(BM_MatchFrame)->Arg(11)->Arg(22)->ArgName("per_side")->Unit(benchmark::kMicrosecond);

// Two players pushing for every spot: the crowded case, contacts all match long.
void BM_MatchFrameSharedSpots(benchmark::State& state) { MeasureFrames(state, Spots::shared); }
BENCHMARK(BM_MatchFrameSharedSpots)->Arg(22)->ArgName("per_side")->Unit(benchmark::kMicrosecond);

// CPU seconds of `frames` frames of a match with `perSide` players a side.
double CostOf(int perSide, Spots spots, int frames) {
  BenchMatch match(perSide, spots);
  const double start = bench::ThreadCpuSeconds();
  for (int i = 0; i < frames; ++i) match.Frame();
  return bench::ThreadCpuSeconds() - start;
}

// 22 a side against 11 a side, the same number of frames of each; the
// crowded 22 a side as well, for comparison.
void BM_PerSideCostRatio(benchmark::State& state) {
  constexpr int kFrames = 3000;
  double eleven = 0.0, twentyTwo = 0.0, crowded = 0.0;
  for (auto _ : state) {
    eleven += CostOf(11, Spots::own, kFrames);
    twentyTwo += CostOf(22, Spots::own, kFrames);
    crowded += CostOf(22, Spots::shared, kFrames);
  }
  const double n = static_cast<double>(state.iterations()) * kFrames;
  state.counters["us_per_frame_11"] = 1e6 * eleven / n;
  state.counters["us_per_frame_22"] = 1e6 * twentyTwo / n;
  state.counters["cost_22_over_11"] = twentyTwo / eleven;
  state.counters["cost_22_shared_spots_over_11"] = crowded / eleven;
}
BENCHMARK(BM_PerSideCostRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
