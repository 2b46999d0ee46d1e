// The peak memory (resident set) of a headless match of 90 game seconds, the
// game run as its own process. The budget is 48 MB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

namespace {

void BM_HeadlessMatchPeakMemory(benchmark::State& state) {
  double peakMb = 0.0;
  for (auto _ : state) {
    std::string binary = FOOTBALL_BINARY;
    const char* argv[] = {binary.c_str(), "--headless", "--seconds", "90", "--seed", "3", nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, binary.c_str(), &quiet, nullptr, const_cast<char**>(argv), environ) != 0) {
      posix_spawn_file_actions_destroy(&quiet);
      state.SkipWithError("cannot start the game");
      return;
    }
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the headless match failed");
      return;
    }
    peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  }
  state.counters["peak_mb"] = peakMb;
}
BENCHMARK(BM_HeadlessMatchPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
