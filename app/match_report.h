#pragma once
// Watches a headless match: continues after each goal as a player would,
// and gathers the score and the events for the report.
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

class MatchWatcher {
 public:
  // Called after every frame.
  MatchWatcher();
  void AfterFrame(engine::Engine& engine);
  nlohmann::json Report(engine::Engine& engine) const;

 private:
  long frozenFrames_ = 0;
  int lastScore_[2] = {0, 0};
  nlohmann::json events_ = nlohmann::json::array();
};

}  // namespace app
