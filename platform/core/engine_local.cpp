/*
 * Numbers the engine-local names once per process and keeps each table's values, made on first use
 * and destroyed in reverse.
 */
#include "platform/core/engine_local.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {
EngineLocals g_none;
}  // namespace

namespace detail {
constinit thread_local EngineLocals* t_currentLocals = &g_none;

int AssignEngineLocalSlot(std::atomic<int>& slot) {
  // Slots are handed out once per name for the whole process: every engine's
  // table has the same layout.
  static std::mutex lock;
  static int next = 1;
  std::lock_guard<std::mutex> g(lock);
  // Two threads may both have seen 0 before the lock; the second must take the number the first
  // stored, not a new one.
  if (int s = slot.load(std::memory_order_relaxed)) return s;
  if (next >= EngineLocals::kCapacity) {
    std::fprintf(stderr, "engine: more than %d engine-local names\n", EngineLocals::kCapacity - 1);
    std::abort();
  }
  const int s = next++;
  slot.store(s, std::memory_order_relaxed);
  return s;
}
}  // namespace detail

void* EngineLocals::Make(int slot, void* (*make)(const void*), void (*destroy)(void*), const void* initial) {
  if (!values_[slot]) {
    values_[slot] = make(initial);
    destroy_[slot] = destroy;
    made_[count_++] = slot;
  }
  return values_[slot];
}

void EngineLocals::Clear() {
  while (count_ > 0) {
    const int s = made_[--count_];
    void* v = values_[s];
    // Emptied before destroying: a destructor that uses this name again gets a fresh value, which
    // this loop then destroys too.
    values_[s] = nullptr;
    destroy_[s](v);
  }
}

EngineLocals& EngineLocals::OfThread() {
  thread_local EngineLocals own;
  return own;
}

EngineLocals& EngineLocals::None() { return g_none; }

EngineLocals& EngineLocals::Current() {
  EngineLocals* l = detail::t_currentLocals;
  // g_none is shared between threads, so values made without an engine go to the thread's own
  // table.
  return l == &g_none ? OfThread() : *l;
}

}  // namespace engine
