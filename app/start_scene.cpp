// Starting a run: the scene to start in, and who drives each team.
#include <cstdio>
#include <string>

#include "app/runners.h"
#include "match/game_manager.h"
#include "platform/assets/load_context.h"
#include "platform/core/engine.h"

namespace app {

namespace {
// Words must match exactly, so "P1" is refused. The output is written only on a match; on false it
// keeps its old value.
bool Parse(const std::string& s, football::ControllerInputType& out) {
  using football::ControllerInputType;
  if (s == "cpu")
    out = ControllerInputType::ControllerCPU;
  else if (s == "p1")
    out = ControllerInputType::Controller1;
  else if (s == "p2")
    out = ControllerInputType::Controller2;
  else
    return false;
  return true;
}
}  // namespace

bool LoadStartScene(engine::Engine& eng, const Options& o, const char* defaultScene) {
  const std::string sceneName = o.scene.empty() ? defaultScene : o.scene;
  // Only engine::LoadError becomes a printed message and false; an exception of another type
  // passes on to the caller.
  try {
    eng.LoadScene(sceneName);
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "football: cannot load scene \"%s\":\n%s\n", sceneName.c_str(), e.what());
    return false;
  }
  return true;
}

bool ApplyTeamOverrides(engine::Engine& /*eng*/, const Options& o, bool computerByDefault) {
  football::GameManager* gm = football::GameManager::instance.get();
  if (!gm) return true;  // not a match scene
  // The records are held by reference, so Parse below writes straight into the game manager's own
  // team records.
  struct {
    const std::string& choice;
    football::GameManager::TeamManager& record;
  } teams[] = {{o.teamA, gm->teamRecord1()}, {o.teamB, gm->teamRecord2()}};
  // Team A is settled before team B is looked at: with --team-a p1 and an unknown word for team B,
  // team A already has Controller1 when false is returned. With neither a choice nor
  // computerByDefault, a record keeps the inputType it had.
  for (auto& t : teams) {
    if (t.choice.empty()) {
      if (computerByDefault) t.record.inputType = football::ControllerInputType::ControllerCPU;
      continue;
    }
    if (!Parse(t.choice, t.record.inputType)) {
      std::fprintf(stderr, "football: unknown team driver \"%s\" (cpu, p1 or p2)\n", t.choice.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace app
