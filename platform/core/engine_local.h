#pragma once
// Values that belong to one engine but are reached by a class-wide name (the
// main camera's list, the input the static queries answer from, a game's
// "the ball of the match"): an EngineLocal<T> declared once, as a static,
// holds no value itself; each engine keeps its own T, made on first use, and
// the name resolves through the engine this thread is running now
// (Engine::Current). Several engines in one process, each on its own thread or
// stepped in turn, so never see each other's values.
//
// A thread running no engine gets values of its own (plain records tested
// without an engine, a tool's scratch work); they live until the thread ends.
//
// Cheap: the current engine's table is one thread-local pointer, a value one
// slot of it. Code that asks thousands of times a frame keeps the engine (or
// the value) it got instead of asking again.
#include <atomic>
#include <type_traits>
#include <utility>

namespace engine {

class Engine;

class EngineLocals {
 public:
  static constexpr int kCapacity = 64;

  EngineLocals() = default;
  ~EngineLocals() { Clear(); }
  EngineLocals(const EngineLocals&) = delete;
  EngineLocals& operator=(const EngineLocals&) = delete;

  void* Find(int slot) const { return values_[slot]; }
  // Makes the slot's value by `make` unless it has one.
  void* Make(int slot, void* (*make)(const void* initial), void (*destroy)(void*), const void* initial);
  // Destroys every value, the last made first.
  void Clear();

  // The locals of the engine current on this thread, else this thread's own.
  static EngineLocals& Current();
  // This thread's own (for a thread without an engine).
  static EngineLocals& OfThread();
  // The table of no engine: always empty (a lookup finds nothing and goes to
  // the thread's own), so that the current table is never null.
  static EngineLocals& None();

 private:
  void* values_[kCapacity] = {};
  void (*destroy_[kCapacity])(void*) = {};
  int made_[kCapacity] = {};
  int count_ = 0;
};

namespace detail {
// The current engine's locals on this thread; EngineLocals::None() when it runs none.
extern constinit thread_local EngineLocals* t_currentLocals;
// A slot number for a new EngineLocal (1..; 0 stays empty in every table).
int AssignEngineLocalSlot(std::atomic<int>& slot);
}  // namespace detail

template <class T>
class EngineLocal {
 public:
  EngineLocal() = default;
  explicit EngineLocal(T initial) : initial_(std::move(initial)) {}
  EngineLocal(const EngineLocal&) = delete;
  EngineLocal& operator=(const EngineLocal&) = delete;

  // The value of the engine running on this thread. (Slot 0, a name not yet
  // numbered, is empty in every table; so is every slot of None().)
  T& value() const {
    if (void* v = detail::t_currentLocals->Find(slot_.load(std::memory_order_relaxed))) return *static_cast<T*>(v);
    return FirstUse();
  }
  // The value of a given engine's table (an engine's own facilities, which
  // know their engine, use this: it does not depend on who is current).
  T& In(EngineLocals& locals) const {
    int s = slot_.load(std::memory_order_relaxed);
    if (!s) s = detail::AssignEngineLocalSlot(slot_);
    void* v = locals.Find(s);
    if (!v) v = locals.Make(s, &Make, &Destroy, &initial_);
    return *static_cast<T*>(v);
  }

  operator T&() const { return value(); }
  // A pointer or a reference is used through the name as it would be
  // directly (`*`, `->`); a record's fields are reached through `->`.
  decltype(auto) operator*() const {
    if constexpr (kPointerLike)
      return *value();
    else
      return value();
  }
  decltype(auto) operator->() const {
    if constexpr (kPointerLike)
      return value();
    else
      return &value();
  }
  explicit operator bool() const requires(!std::is_same_v<T, bool>) { return static_cast<bool>(value()); }
  template <class U = T>
  decltype(auto) get() const {
    return value().get();
  }
  template <class U>
  T& operator=(U&& v) const {
    return value() = std::forward<U>(v);
  }
  T& operator++() const { return ++value(); }
  T operator++(int) const { return value()++; }
  T& operator--() const { return --value(); }
  template <class U>
  T& operator+=(U&& v) const {
    return value() += std::forward<U>(v);
  }

 private:
  // The first use of the name in this engine (or on this thread).
  [[gnu::noinline]] T& FirstUse() const { return In(EngineLocals::Current()); }

  static constexpr bool kPointerLike = std::is_pointer_v<T> || requires(T & t) { t.operator->(); };
  static void* Make(const void* initial) { return new T(*static_cast<const T*>(initial)); }
  static void Destroy(void* v) { delete static_cast<T*>(v); }

  mutable std::atomic<int> slot_{0};
  T initial_{};
};

}  // namespace engine
