#pragma once
// A few threads that stay for the pool's life, the caller's own thread
// among them. Run(job) calls job(part) for every part 0..parts-1, part p
// always on the same thread (the caller's takes part 0): what must stay on
// one thread (an engine's drawing context) is shared out so. Each(count,
// job) calls job(i) for i in 0..count-1: each thread first does its own
// share (part p's of `count`), then takes what others have not started,
// so that a thread the machine holds back (other programs' load) does not
// hold up the step. Both return when all is done, and throw again the
// first exception a job threw.
//
// Steps come one after another with little in between, so a thread that
// has finished its part watches for the next round a moment (half a
// millisecond) before it sleeps, and the caller watches for the others to
// finish likewise: waking a sleeping thread costs tens of microseconds on a
// quiet machine and far more on a busy one, against some 300 us a step.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace agentenv {

class WorkerPool {
 public:
  // `jobs`: the most Each may be given.
  WorkerPool(int parts, int jobs);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int parts() const { return parts_; }
  void Run(const std::function<void(int part)>& job);
  void Each(int count, const std::function<void(int)>& job);

 private:
  void Start(const std::function<void(int)>& job, int count, bool shared);
  void Finish();
  void Work(int part);
  // The part's own job, or jobs taken from the shared counter until none are left.
  void Take(int part, std::uint64_t round, bool shared, int count);
  void Do(int i);
  void Done();

  int parts_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable start_;
  std::condition_variable done_;
  const std::function<void(int)>* job_ = nullptr;
  bool shared_ = false;
  int count_ = 0;
  std::atomic<std::uint64_t> round_{0};
  // Shared rounds: the round that started each job (a job is taken by
  // raising its entry to the round, once).
  std::vector<std::atomic<std::uint64_t>> taken_;
  bool TakeJob(int i, std::uint64_t round);
  std::atomic<int> running_{0};  // jobs (or parts) not yet done
  std::atomic<bool> stopping_{false};
  std::exception_ptr error_;
};

}  // namespace agentenv
