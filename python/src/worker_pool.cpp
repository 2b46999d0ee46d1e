/*
 * Hands out work in numbered rounds. Start publishes the job, its count and a raised round number
 * under the mutex; workers notice the new number and go through Take, as the caller does for part
 * 0. Each finished job lowers running_, and Finish waits for zero before it returns or rethrows.
 * There is one job_ and one running_, so Run and Each must not overlap or be called from inside a
 * job.
 */
#include "worker_pool.h"

#include <chrono>
#include <stdexcept>

namespace agentenv {
namespace {

// How long a thread watches before it sleeps.
constexpr std::chrono::microseconds kWatch{500};

// Watches `ready` for up to kWatch; true when it came.
template <class Ready>
bool Watch(const Ready& ready) {
  // The clock is read once per 64 polls, and a last poll after the deadline catches a late change.
  const auto until = std::chrono::steady_clock::now() + kWatch;
  do {
    for (int i = 0; i < 64; ++i)
      if (ready()) return true;
    std::this_thread::yield();
  } while (std::chrono::steady_clock::now() < until);
  return ready();
}

}  // namespace

WorkerPool::WorkerPool(int parts, int jobs)
    : parts_(parts < 1 ? 1 : parts), taken_(static_cast<std::size_t>(jobs < 0 ? 0 : jobs)) {
  // Threads start in the body, when all members they use are initialised. With one part none is
  // started and the caller does all the work.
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

void WorkerPool::Do(int i) {
  try {
    (*job_)(i);
  } catch (...) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The exception is kept instead of leaving the thread, so Done still runs and the count
    // reaches zero.
    if (!error_) error_ = std::current_exception();
  }
}

void WorkerPool::Done() {
  // The last to finish wakes the caller, should it sleep.
  if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    // Taking the mutex keeps the notification from falling between the caller's test of running_
    // and its sleep, where it would be lost.
    std::lock_guard<std::mutex> lock(mutex_);
    done_.notify_one();
  }
}

void WorkerPool::Start(const std::function<void(int)>& job, int count, bool shared) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the address is kept; the job stays valid because Run and Each do not return before
    // Finish has seen every job done.
    job_ = &job;
    shared_ = shared;
    count_ = count;
    error_ = nullptr;
    running_.store(count, std::memory_order_relaxed);
    round_.store(round_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }
  start_.notify_all();
}

void WorkerPool::Finish() {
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

void WorkerPool::Run(const std::function<void(int)>& job) {
  Start(job, parts_, false);
  Take(0, round_.load(std::memory_order_relaxed), false, parts_);
  Finish();
}

void WorkerPool::Each(int count, const std::function<void(int)>& job) {
  if (count <= 0) return;
  if (count > static_cast<int>(taken_.size()))
    throw std::logic_error("WorkerPool::Each: more jobs than it was made for");
  Start(job, count, true);
  Take(0, round_.load(std::memory_order_relaxed), true, count);
  Finish();
}

bool WorkerPool::TakeJob(int i, std::uint64_t round) {
  // With an entry at 4 in round 5, one thread raises it to 5 and wins; the others then read 5 and
  // get false. A failed exchange reloads was, so the loop tests the current value.
  std::atomic<std::uint64_t>& t = taken_[static_cast<std::size_t>(i)];
  std::uint64_t was = t.load(std::memory_order_acquire);
  // Taken already in this round, or the round is over (a late thread).
  while (was < round)
    if (t.compare_exchange_weak(was, round, std::memory_order_acq_rel)) return true;
  return false;
}

void WorkerPool::Take(int part, std::uint64_t round, bool shared, int count) {
  if (!shared) {
    Do(part);
    Done();
    return;
  }
  if (round != round_.load(std::memory_order_acquire)) return;
  // Ten jobs on 4 parts give part 1 the range [2, 5); its second pass then starts at 5 and wraps
  // round through all ten.
  const int first = part * count / parts_, last = (part + 1) * count / parts_;
  for (int i = first; i < last; ++i)
    if (TakeJob(i, round)) {
      Do(i);
      Done();
    }
  // Then what the others have not started, from the next share on.
  for (int k = 0; k < count; ++k) {
    const int i = (last + k) % count;
    if (TakeJob(i, round)) {
      Do(i);
      Done();
    }
  }
}

void WorkerPool::Work(int part) {
  std::uint64_t seen = 0;
  for (;;) {
    auto next = [&] {
      return stopping_.load(std::memory_order_acquire) || round_.load(std::memory_order_acquire) != seen;
    };
    if (!Watch(next)) {
      std::unique_lock<std::mutex> lock(mutex_);
      start_.wait(lock, next);
    }
    // The round as it was started, all of a piece (a shared round may have
    // ended and another begun meanwhile).
    bool shared = false;
    int count = 0;
    {
      // Start writes these fields under the same mutex, so the round number, mode and count read
      // here belong together. Setting seen makes the thread wait for a later round.
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_.load(std::memory_order_acquire)) return;
      seen = round_.load(std::memory_order_acquire);
      shared = shared_;
      count = count_;
    }
    Take(part, seen, shared, count);
  }
}

}  // namespace agentenv
