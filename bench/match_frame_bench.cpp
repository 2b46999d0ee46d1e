// The cost of one frame of the full match, headless, computer against
// computer with every behaviour at work (bench_match.h): the budget is 300
// game seconds per CPU second (55 us a frame) on one core, and 22 a side at
// most 2.2 times the cost of 11 a side.
#include <benchmark/benchmark.h>

#include "bench/bench_match.h"

namespace {

using bench::BenchMatch;

void BM_MatchFrame(benchmark::State& state) {
  BenchMatch match(static_cast<int>(state.range(0)));
  const double cpuStart = bench::ThreadCpuSeconds();
  for (auto _ : state) match.Frame();
  const double cpu = bench::ThreadCpuSeconds() - cpuStart;
  const double frames = static_cast<double>(state.iterations());
  state.counters["players"] = match.players();
  state.counters["game_s_per_cpu_s"] = frames * BenchMatch::kFrame / cpu;
  state.counters["us_per_frame"] = 1e6 * cpu / frames;
}
BENCHMARK(BM_MatchFrame)->Arg(11)->Arg(22)->ArgName("per_side")->Unit(benchmark::kMicrosecond);

// CPU seconds of `frames` frames of a match with `perSide` players a side.
double CostOf(int perSide, int frames) {
  BenchMatch match(perSide);
  const double start = bench::ThreadCpuSeconds();
  for (int i = 0; i < frames; ++i) match.Frame();
  return bench::ThreadCpuSeconds() - start;
}

// 22 a side against 11 a side, the same number of frames of each.
void BM_PerSideCostRatio(benchmark::State& state) {
  constexpr int kFrames = 3000;
  double eleven = 0.0, twentyTwo = 0.0;
  for (auto _ : state) {
    eleven += CostOf(11, kFrames);
    twentyTwo += CostOf(22, kFrames);
  }
  const double n = static_cast<double>(state.iterations()) * kFrames;
  state.counters["us_per_frame_11"] = 1e6 * eleven / n;
  state.counters["us_per_frame_22"] = 1e6 * twentyTwo / n;
  state.counters["cost_22_over_11"] = twentyTwo / eleven;
}
BENCHMARK(BM_PerSideCostRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
