#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/runners.h"
#include "control/controller_input.h"
#include "control/input_names.h"
#include "match/game_manager.h"
#include "platform/assets/load_context.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/replay/run_replayer.h"
#include "ui/key_binding_button.h"

namespace app {

// The input map of the game, under the asset folder.
inline constexpr const char* kInputMap = "input/input_map.json";

bool InstallInput(engine::Engine& engine, const Options& options, bool withDevices) {
  // The input state and the stored key bindings are the engine's.
  engine::Engine::Scope scope(engine);
  // A second call (the window could not open after all) keeps what the first
  // one set up.
  if (auto* existing = engine.system<engine::InputSystem>()) {
    if (withDevices && !existing->scripted()) existing->EnableDevices();
    return true;
  }
  const auto& names = football::RequiredInputNames();
  std::unique_ptr<engine::InputSystem> input;
  try {
    auto map = engine::InputMap::Load(engine.assets(), kInputMap, {names.buttons, names.axes});
    std::optional<engine::InputScript> script;
    // Over the network the script is the local player's, sampled like his devices.
    if (!options.inputScript.empty() && !options.online()) script = engine::InputScript::Load(options.inputScript, map);
    input = std::make_unique<engine::InputSystem>(std::move(map));
    if (script) input->UseScript(std::move(*script));
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "football: cannot set up the input:\n%s\n", e.what());
    return false;
  }
  // A replay drives everything the devices and the window told the recorded run.
  if (auto* replayer = engine.system<engine::RunReplayer>()) {
    std::string why;
    if (!replayer->DriveInput(*input, &why)) {
      std::fprintf(stderr, "football: cannot play the replay: %s\n", why.c_str());
      return false;
    }
  }
  // With a script the devices stay closed: the run must not depend on what is plugged in.
  if (withDevices && !input->scripted()) input->EnableDevices();
  engine.AddSystem(std::move(input));
  // The keys a person rebound in the options stay bound.
  football::KeyBindingButton::ApplyStored();
  return true;
}

namespace {

// "W A S D": the keys that move a player's stick 1 up, left, down and right.
std::string StickKeys(const engine::InputMap& map, const std::string& prefix) {
  const auto* h = map.Find(prefix + "Horizontal1");
  const auto* v = map.Find(prefix + "Vertical1");
  if (!h || !v || h->keyPairs.empty() || v->keyPairs.empty()) return "";
  std::string out;
  for (engine::KeyCode k :
       {v->keyPairs[0].positive, h->keyPairs[0].negative, v->keyPairs[0].negative, h->keyPairs[0].positive})
    out += (out.empty() ? "" : " ") + std::string(engine::EnumName(k));
  return out;
}

// The teams a controller slot drives, as "Team_A", "Team_A and Team_B" or "no team".
std::string TeamsOf(football::ControllerInputType slot) {
  std::vector<std::string> teams;
  if (auto* gm = football::GameManager::instance.get())
    for (auto* record : {&gm->teamRecord1(), &gm->teamRecord2()})
      if (record->inputType == slot) teams.emplace_back(engine::EnumName(record->team));
  if (teams.empty()) return "no team";
  return teams.size() == 1 ? teams[0] : teams[0] + " and " + teams[1];
}

}  // namespace

void DescribeInput(engine::Engine& eng, const Options& o, bool windowed, bool touchScreen) {
  auto* input = eng.system<engine::InputSystem>();
  // A match over the network says who plays whom itself.
  if (!input || input->devicesSeparate()) return;
  using football::ControllerInputType;
  const ControllerInputType slots[] = {ControllerInputType::Controller1, ControllerInputType::Controller2};
  const auto pads = input->controllers();
  if (windowed && !input->scripted()) {
    std::string found;
    for (const auto& p : pads) found += (found.empty() ? "" : ", ") + ("\"" + p.name + "\"");
    std::fprintf(stderr, "football: game controllers found: %s\n", found.empty() ? "none" : found.c_str());
  }
  for (int n = 1; n <= 2; ++n) {
    const std::string teams = TeamsOf(slots[n - 1]);
    // Without a window only the teams somebody should drive are worth a line.
    if (!windowed && teams == "no team") continue;
    if (!windowed && !input->scripted()) {
      std::fprintf(stderr, "football: player %d drives %s, but without a window only an --input-script plays him\n", n,
                   teams.c_str());
      continue;
    }
    std::string how;
    if (input->replaying()) {
      how = "the replay " + o.replay;
    } else if (input->scripted()) {
      how = "input script " + o.inputScript;
    } else {
      how = "keyboard " + StickKeys(input->state().map(), football::ControllerInput::ToShortCutInput(slots[n - 1]));
      for (const auto& p : pads)
        if (p.number == n) how += "; game controller " + std::to_string(n) + " \"" + p.name + "\"";
      if (touchScreen) how += std::string("; the ") + (n == 1 ? "left" : "right") + " half of the touch screen";
    }
    std::fprintf(stderr, "football: player %d (%s) drives %s\n", n, how.c_str(), teams.c_str());
  }
}

}  // namespace app
