#pragma once
// Frame time, fixed step, time since start and time scale.

namespace engine {

struct TimeState {
  float deltaTime = 0.0f;          // scaled frame time (fixed step inside fixed updates)
  float unscaledDeltaTime = 0.0f;  // real frame time
  float fixedDeltaTime = 0.02f;
  double time = 0.0;          // scaled seconds since start
  double unscaledTime = 0.0;  // real seconds since start
  float timeScale = 1.0f;
  long frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  // The state of the running engine, or a free-standing one when none runs
  // (plain records can then be stepped by hand in tests).
  static TimeState& State();

  static float deltaTime() { return State().deltaTime; }
  static float unscaledDeltaTime() { return State().unscaledDeltaTime; }
  static float fixedDeltaTime() { return State().fixedDeltaTime; }
  static float time() { return static_cast<float>(State().time); }
  static double timeAsDouble() { return State().time; }
  static float realtimeSinceStartup() { return static_cast<float>(State().unscaledTime); }
  static float timeScale() { return State().timeScale; }
  static void setTimeScale(float s) { State().timeScale = s < 0.0f ? 0.0f : s; }
  static long frameCount() { return State().frameCount; }
};

}  // namespace engine
