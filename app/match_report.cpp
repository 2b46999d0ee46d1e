#include "app/match_report.h"

#include "app/runners.h"
#include "platform/core/engine.h"

namespace app {

void MatchWatcher::AfterFrame(engine::Engine& /*engine*/) {}

nlohmann::json MatchWatcher::Report(engine::Engine& /*engine*/) const {
  nlohmann::json r;
  r["score"] = {0, 0};
  r["events"] = nlohmann::json::array();
  return r;
}

bool ApplyTeamOverrides(engine::Engine& /*engine*/, const Options& /*options*/) { return true; }

}  // namespace app
