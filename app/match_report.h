#pragma once
// Watches a run after every frame and gathers the score and the events for
// the report: goals, scene changes, full time and the end of a drill, and
// from each match's statistics every change of owner, pass, long kick and
// shot. With nobody at the controls it continues a second after each goal.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/object.h"

namespace engine {
class Engine;
}
namespace football {
class DrillRules;
class MatchStatistics;
}  // namespace football

namespace app {

class MatchTrace;

class MatchWatcher {
 public:
  MatchWatcher();
  ~MatchWatcher();
  MatchWatcher(const MatchWatcher&) = delete;
  MatchWatcher& operator=(const MatchWatcher&) = delete;
  // Called after every frame.
  void AfterFrame(engine::Engine& engine);
  nlohmann::json Report(engine::Engine& engine) const;
  // Writes a trace of the match to `path` from now on; false with the reason.
  bool StartTrace(const std::string& path, std::string* why);
  // Ends the trace; false with the reason when it could not be written whole.
  bool FinishTrace(std::string* why);
  // The match being watched has ended.
  bool fullTime() const { return fullTime_; }

 private:
  // Keeps the events of the match whose statistics are going.
  void Archive(const football::MatchStatistics& stats);
  void Follow(football::MatchStatistics* stats);

  std::unique_ptr<MatchTrace> trace_;
  long frozenFrames_ = 0;
  engine::Ref<football::MatchStatistics> followed_;
  // The match events of the matches that are over, as the report writes them.
  std::vector<nlohmann::json> archived_;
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
