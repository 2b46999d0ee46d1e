#pragma once
// n environments of one configuration stepped together on a pool of
// threads: each thread takes the next environment not yet stepped, or, with
// the "pixels" observation (a drawing context stays on its thread), steps
// a fixed share of them. An environment whose
// episode ends in a step starts its next one at once (auto-reset), after
// its last observation was kept; its seeds go on by n (environment i plays
// seeds s_i, s_i + n, s_i + 2n, ...), so that no two play the same match.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "env_config.h"
#include "match_env.h"
#include "worker_pool.h"

namespace agentenv {

class VectorEnv {
 public:
  // `threads`: 1 to n (the caller checks).
  VectorEnv(const EnvConfig& config, int n, int threads);
  ~VectorEnv();

  int size() const { return static_cast<int>(envs_.size()); }
  int threads() const { return pool_.parts(); }
  MatchEnv& env(int i) { return *envs_[static_cast<std::size_t>(i)]; }
  const MatchEnv& env(int i) const { return *envs_[static_cast<std::size_t>(i)]; }

  // A new episode in every environment, environment i from seeds[i].
  void Reset(const std::vector<std::uint64_t>& seeds);
  // One step of every environment: `actions` holds each one's actions in
  // turn (env(i).actionCount() each, or that many raw actions). `write`
  // writes environment i's observation after its step, `writeFinal` the
  // last observation of an episode that ended in it, before its reset; both
  // run on the environment's thread.
  struct Outcome {
    StepResult result;
    bool reset = false;  // it ended and started its next episode
    std::vector<StepEvent> events;
    std::array<int, 2> score{};
    double gameSeconds = 0.0;
    long frames = 0;
    std::string outcome;
    std::uint64_t seed = 0;  // of the episode that ran (ended) in this step
    std::vector<int> computerActions;
  };
  void Step(const std::int64_t* discrete, const float* raw, std::vector<Outcome>& out,
            const std::function<void(int, MatchEnv&)>& write, const std::function<void(int, MatchEnv&)>& writeFinal);
  // Runs `job` for every environment on its thread (observations after a reset).
  void ForEach(const std::function<void(int, MatchEnv&)>& job);

  std::uint64_t seed(int i) const { return seeds_[static_cast<std::size_t>(i)]; }

 private:
  // The environments thread `part` owns: [first, last).
  void Share(int part, int& first, int& last) const;

  bool pinned_;
  std::vector<std::unique_ptr<MatchEnv>> envs_;
  std::vector<std::uint64_t> seeds_;
  WorkerPool pool_;
};

}  // namespace agentenv
