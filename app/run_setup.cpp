#include "app/run_setup.h"

#include "ai/level_of_play.h"
#include "app/runners.h"
#include "match/game_manager.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"

namespace app {

RunSetup::RunSetup(const Options& options, bool computerFirstMatch, bool windowed, bool touchScreen)
    : options_(options), computerFirst_(computerFirstMatch), windowed_(windowed), touchScreen_(touchScreen) {}

void RunSetup::SceneChanged(engine::Engine& engine, engine::Scene& scene) {
  const bool first = firstScene_;
  firstScene_ = false;
  if (!football::GameManager::instance) return;  // not a match
  // A match with another machine: who drives whom is the network's.
  if (auto* input = engine.system<engine::InputSystem>(); input && input->devicesSeparate()) return;
  if (!ApplyTeamOverrides(engine, options_, computerFirst_ && first)) {
    ok_ = false;
    return;
  }
  // --level for every match of the run, the stored choice left alone.
  if (!options_.level.empty())
    for (football::LevelOfPlay* l : scene.FindObjectsOfType<football::LevelOfPlay>(true))
      l->level = football::LevelFromName(options_.level.c_str());
  DescribeInput(engine, options_, windowed_, touchScreen_);
}

}  // namespace app
