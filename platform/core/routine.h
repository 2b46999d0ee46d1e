#pragma once
// Routines that wait: a component starts one with StartRoutine; the body runs
// at once up to its first wait, and the frame loop resumes it after Update.
//
//   engine::Routine Waiter() {
//     while (!ready) co_await engine::NextFrame{};
//     co_await engine::WaitSeconds{2.0f};   // scaled game seconds
//     DoIt();
//   }
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

struct NextFrame {};
struct WaitSeconds {
  float seconds;
};

class Routine {
 public:
  struct promise_type {
    enum class Wake { Frame, Seconds } wake = Wake::Frame;
    long frame = 0;      // frame in which the wait began
    double until = 0.0;  // scaled time to wake at

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitSeconds w);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool done() const { return !h_ || h_.done(); }
  // True when the wait it sits in is over (frame > start frame, or time reached).
  bool Ready(long frame, double time) const;
  void Resume() {
    if (!done()) h_.resume();
  }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

}  // namespace engine
