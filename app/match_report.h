#pragma once
// Watches a run after every frame and gathers the score and the events for
// the report: goals, scene changes, full time and the end of a drill. With
// nobody at the controls it continues a second after each goal.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/object.h"

namespace engine {
class Engine;
}
namespace football {
class DrillRules;
}

namespace app {

class MatchWatcher {
 public:
  MatchWatcher();
  // Called after every frame.
  void AfterFrame(engine::Engine& engine);
  nlohmann::json Report(engine::Engine& engine) const;
  // The match being watched has ended.
  bool fullTime() const { return fullTime_; }

 private:
  long frozenFrames_ = 0;
  int lastScore_[2] = {0, 0};
  int lastDrivers_[2] = {-1, -1};
  std::string lastScene_;
  bool fullTime_ = false;
  // The scene's drill rules, looked for once a scene.
  bool drillChecked_ = false;
  engine::Ref<football::DrillRules> drill_;
  nlohmann::json events_ = nlohmann::json::array();
};

}  // namespace app
