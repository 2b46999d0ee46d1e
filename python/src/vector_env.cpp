/*
 * Runs a group of match environments through the worker pool, with results kept by environment
 * index. ForEach is the common path for Reset and Step: it picks fixed shares or free taking
 * according to pinned_. Step validates on the calling thread, then lets each job write only its
 * own entries of out and seeds_, which is why the jobs need no lock. Reset must have run before
 * the first Step.
 */
#include "vector_env.h"

#include <stdexcept>

namespace agentenv {

// The pool is made for n jobs, the same count ForEach later passes to Each, so its limit is not
// exceeded.
VectorEnv::VectorEnv(const EnvConfig& config, int n, int threads)
    : pinned_(config.observation == ObservationKind::pixels), pool_(threads, n) {
  envs_.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) envs_.push_back(std::make_unique<MatchEnv>(config));
  seeds_.assign(static_cast<std::size_t>(n), 0);
}

// pool_ is declared last and so destroyed first, but only after this body: its threads are still
// there to run the resets.
VectorEnv::~VectorEnv() {
  // Each engine goes on the thread it ran on.
  pool_.Run([this](int part) {
    int first = 0, last = 0;
    Share(part, first, last);
    for (int i = first; i < last; ++i) envs_[static_cast<std::size_t>(i)].reset();
  });
}

void VectorEnv::Share(int part, int& first, int& last) const {
  // Integer division gives adjoining ranges that cover every environment once: 5 environments on 2
  // parts give [0, 2) and [2, 5).
  const int n = size(), parts = pool_.parts();
  first = part * n / parts;
  last = (part + 1) * n / parts;
}

void VectorEnv::ForEach(const std::function<void(int, MatchEnv&)>& job) {
  // A drawing context stays on the thread that made it: with pictures each
  // thread keeps its share of the environments; without, any thread takes
  // the next environment there is.
  if (pinned_) {
    pool_.Run([&](int part) {
      int first = 0, last = 0;
      Share(part, first, last);
      for (int i = first; i < last; ++i) job(i, *envs_[static_cast<std::size_t>(i)]);
    });
    return;
  }
  pool_.Each(size(), [&](int i) { job(i, *envs_[static_cast<std::size_t>(i)]); });
}

void VectorEnv::Reset(const std::vector<std::uint64_t>& seeds) {
  if (seeds.size() != envs_.size()) throw std::invalid_argument("seed: one seed for each environment");
  seeds_ = seeds;
  ForEach([&](int i, MatchEnv& e) { e.Reset(seeds_[static_cast<std::size_t>(i)]); });
}

void VectorEnv::Step(const std::int64_t* discrete, const float* raw, std::vector<Outcome>& out,
                     const std::function<void(int, MatchEnv&)>& write,
                     const std::function<void(int, MatchEnv&)>& writeFinal) {
  // Every environment's actions are checked before any of them moves.
  for (int i = 0; i < size(); ++i) {
    const MatchEnv& e = env(i);
    if (!e.started()) throw std::logic_error("step: call reset() first");
  }
  std::size_t offset = 0;
  std::vector<std::size_t> offsets(envs_.size());
  for (int i = 0; i < size(); ++i) {
    // Environments may have different action counts, so each start is recorded here; jobs run in
    // no fixed order and could not keep a running sum.
    offsets[static_cast<std::size_t>(i)] = offset;
    const MatchEnv& e = env(i);
    if (raw)
      e.CheckRaw(raw + offset);
    else
      e.CheckDiscrete(discrete + offset);
    offset += static_cast<std::size_t>(e.actionCount()) * (raw ? kRawSize : 1);
  }
  out.resize(envs_.size());
  const std::uint64_t n = envs_.size();
  ForEach([&](int i, MatchEnv& e) {
    const std::size_t at = offsets[static_cast<std::size_t>(i)];
    Outcome& o = out[static_cast<std::size_t>(i)];
    o = Outcome{};
    o.result = e.Step(raw ? nullptr : discrete + at, raw ? raw + at : nullptr);
    // Events, score and seed are copied out before the reset below, so they describe the episode
    // that was just stepped.
    o.events = e.TakeEvents();
    o.score = e.score();
    o.gameSeconds = e.gameSeconds();
    o.frames = e.frames();
    o.outcome = e.outcome();
    o.seed = e.seed();
    o.computerActions = e.computerActions();
    if (o.result.terminated || o.result.truncated) {
      writeFinal(i, e);
      std::uint64_t& s = seeds_[static_cast<std::size_t>(i)];
      // With 4 environments, one that played seed 7 goes on with 11. The new seed is stored, so
      // the next episode continues from it.
      s += n;
      e.Reset(s);
      o.reset = true;
    }
    // After an auto-reset this writes the new episode's first observation; the ended one's last
    // went to writeFinal.
    write(i, e);
  });
}

}  // namespace agentenv
