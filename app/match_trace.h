#pragma once
// A trace of the match for studying play: every 0.1 game seconds one line of
// JSON with the ball's place, its owner and every player's place, velocity
// and what his controller is doing. A frozen game (after a goal, paused)
// writes nothing. The format is described in docs/match_trace.md.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine {
class Engine;
}

namespace app {

class MatchTrace {
 public:
  // Samples this far apart in game time.
  static constexpr double kInterval = 0.1;

  MatchTrace() = default;
  ~MatchTrace();
  MatchTrace(const MatchTrace&) = delete;
  MatchTrace& operator=(const MatchTrace&) = delete;

  // Opens `path` for writing; false with the reason.
  bool Open(const std::string& path, std::string* why);
  // Called after every frame: writes a sample when one is due.
  void AfterFrame(engine::Engine& engine);
  // Closes the file; false with the reason when it could not be written whole.
  bool Close(std::string* why);

 private:
  void Sample(engine::Engine& engine, double t);

  std::FILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
  long nextSample_ = 0;          // in intervals
  const void* match_ = nullptr;  // the game manager of the match being traced
  std::vector<engine::Vec3> lastPlaces_;
  std::string line_;
};

}  // namespace app
