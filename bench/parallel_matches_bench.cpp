// Several full matches at once in one process, one per thread, computer
// against computer with every behaviour at work (bench_match.h): the game
// seconds all of them play per wall second (game_s_per_wall_s), and how
// close that comes to as many times one match alone (efficiency, 1 is
// linear). Engines share nothing they change, so the goal is at least 0.9 up
// to the number of physical cores.
//
// On a machine busy with other work the wall clock also counts the waits for
// a core: the same figures per CPU second of the matches' threads
// (game_s_per_cpu_s, cpu_efficiency) show what the matches cost each other.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "bench/bench_match.h"

namespace {

using Clock = std::chrono::steady_clock;

// Frames one match plays alone for the reference rates.
constexpr int kReferenceFrames = 3000;

struct Rates {
  double wall = 0.0;  // game seconds per wall second
  double cpu = 0.0;   // game seconds per CPU second
};

// What the threads of one run add up, and one match's rates alone.
struct Totals {
  std::mutex lock;
  int arrived = 0;
  double gameSeconds = 0.0;
  double cpuSeconds = 0.0;
  Clock::time_point start;
  Clock::time_point end;
  Rates alone;
};
Totals g_totals;

// One match alone, for a run whose single-thread case was not measured first
// (measured once the run's matches are done, so that they do not slow it).
Rates OneMatch() {
  bench::BenchMatch match;
  const auto start = Clock::now();
  const double cpuStart = bench::ThreadCpuSeconds();
  for (int i = 0; i < kReferenceFrames; ++i) match.Frame();
  const double game = kReferenceFrames * bench::BenchMatch::kFrame;
  return {game / std::chrono::duration<double>(Clock::now() - start).count(),
          game / (bench::ThreadCpuSeconds() - cpuStart)};
}

void BM_ParallelMatches(benchmark::State& state) {
  const int threads = state.threads();
  if (state.thread_index() == 0) {
    std::lock_guard<std::mutex> g(g_totals.lock);
    g_totals.arrived = 0;
    g_totals.gameSeconds = 0.0;
    g_totals.cpuSeconds = 0.0;
    g_totals.start = Clock::time_point::max();
    g_totals.end = Clock::time_point::min();
  }
  // Each thread's own match, made and warmed up before the clock starts
  // (the loop starts on every thread at once).
  bench::BenchMatch match;
  Clock::time_point start{};
  double cpuStart = 0.0;
  long frames = 0;
  for (auto _ : state) {
    if (frames == 0) {
      start = Clock::now();
      cpuStart = bench::ThreadCpuSeconds();
    }
    match.Frame();
    ++frames;
  }
  const Clock::time_point end = Clock::now();
  const double cpu = bench::ThreadCpuSeconds() - cpuStart;

  std::lock_guard<std::mutex> g(g_totals.lock);
  g_totals.gameSeconds += static_cast<double>(frames) * bench::BenchMatch::kFrame;
  g_totals.cpuSeconds += cpu;
  g_totals.start = std::min(g_totals.start, start);
  g_totals.end = std::max(g_totals.end, end);
  if (++g_totals.arrived < threads) return;
  // The last thread done says the run's figures (counters add up over threads).
  const Rates rate{g_totals.gameSeconds / std::chrono::duration<double>(g_totals.end - g_totals.start).count(),
                   g_totals.gameSeconds / g_totals.cpuSeconds};
  if (threads == 1) g_totals.alone = rate;
  if (g_totals.alone.wall == 0.0) g_totals.alone = OneMatch();
  state.counters["matches"] = threads;
  state.counters["game_s_per_wall_s"] = rate.wall;
  state.counters["efficiency"] = rate.wall / (threads * g_totals.alone.wall);
  state.counters["game_s_per_cpu_s"] = rate.cpu;
  state.counters["cpu_efficiency"] = rate.cpu / g_totals.alone.cpu;
}

// 1, 2 and 4 matches, and one for every core.
void Threads(benchmark::internal::Benchmark* b) {
  const int all = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int n : {1, 2, 4})
    if (n < all) b->Threads(n);
  b->Threads(all);
}

BENCHMARK(BM_ParallelMatches)->Apply(Threads)->Unit(benchmark::kMicrosecond);

}  // namespace
