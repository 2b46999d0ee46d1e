#pragma once
// A few threads that stay for the pool's life, each with a fixed share of
// the work: Run(job) calls job(part) for every part 0..parts-1, part p
// always on the same thread (the caller's own thread takes part 0), and
// returns when all are done. An engine, and the drawing context it made,
// so stay on one thread. The first exception a part throws is thrown again
// by Run, after every part has finished.
//
// Steps come one after another with little in between, so a thread that
// has finished its part watches for the next round a moment (about a tenth
// of a millisecond) before it sleeps, and the caller watches for the others
// to finish likewise: waking a sleeping thread costs tens of microseconds,
// a good share of one environment's step.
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
  explicit WorkerPool(int parts);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int parts() const { return parts_; }
  void Run(const std::function<void(int part)>& job);

 private:
  void Work(int part);
  void Do(int part);

  int parts_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable start_;
  std::condition_variable done_;
  const std::function<void(int)>* job_ = nullptr;
  std::atomic<std::uint64_t> round_{0};
  std::atomic<int> running_{0};
  std::atomic<bool> stopping_{false};
  std::exception_ptr error_;
};

}  // namespace agentenv
