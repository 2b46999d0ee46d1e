/*
 * Notes at each co_await what the routine waits for, and lets Ready test that wait.
 */
#include "platform/core/routine.h"

#include "platform/core/time.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wake = Wake::Frame;
  frame = Time::frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  wake = Wake::Seconds;
  until = Time::timeAsDouble() + static_cast<double>(w.seconds);
  return {};
}

bool Routine::Ready(long frame, double time) const {
  if (done()) return false;
  const auto& p = h_.promise();
  // Strictly later: a wait begun in frame 10 ends in frame 11, not within the same pass.
  return p.wake == promise_type::Wake::Frame ? frame > p.frame : time >= p.until;
}

}  // namespace engine
