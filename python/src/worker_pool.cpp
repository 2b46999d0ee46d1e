#include "worker_pool.h"

#include <chrono>

namespace agentenv {
namespace {

// How long a thread watches before it sleeps.
constexpr std::chrono::microseconds kWatch{100};

// Watches `ready` for up to kWatch; true when it came.
template <class Ready>
bool Watch(const Ready& ready) {
  const auto until = std::chrono::steady_clock::now() + kWatch;
  do {
    for (int i = 0; i < 64; ++i)
      if (ready()) return true;
    std::this_thread::yield();
  } while (std::chrono::steady_clock::now() < until);
  return ready();
}

}  // namespace

WorkerPool::WorkerPool(int parts) : parts_(parts < 1 ? 1 : parts) {
  for (int p = 1; p < parts_; ++p) threads_.emplace_back([this, p] { Work(p); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  start_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::Do(int part) {
  try {
    (*job_)(part);
  } catch (...) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!error_) error_ = std::current_exception();
  }
}

void WorkerPool::Run(const std::function<void(int)>& job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    error_ = nullptr;
    running_.store(parts_ - 1, std::memory_order_relaxed);
    round_.fetch_add(1, std::memory_order_release);
  }
  start_.notify_all();
  Do(0);
  if (!Watch([this] { return running_.load(std::memory_order_acquire) == 0; })) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return running_.load(std::memory_order_acquire) == 0; });
  }
  std::exception_ptr error;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = nullptr;
    error = error_;
  }
  if (error) std::rethrow_exception(error);
}

void WorkerPool::Work(int part) {
  std::uint64_t seen = 0;
  for (;;) {
    auto next = [&] { return stopping_.load(std::memory_order_acquire) ||
                             round_.load(std::memory_order_acquire) != seen; };
    if (!Watch(next)) {
      std::unique_lock<std::mutex> lock(mutex_);
      start_.wait(lock, next);
    }
    if (stopping_.load(std::memory_order_acquire)) return;
    seen = round_.load(std::memory_order_acquire);
    Do(part);
    // The last to finish wakes the caller, should it sleep.
    if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      std::lock_guard<std::mutex> lock(mutex_);
      done_.notify_one();
    }
  }
}

}  // namespace agentenv
