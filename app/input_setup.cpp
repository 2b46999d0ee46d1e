#include <cstdio>
#include <memory>

#include "app/runners.h"
#include "control/input_names.h"
#include "ui/key_binding_button.h"
#include "platform/assets/load_context.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"

namespace app {

// The input map of the game, under the asset folder.
inline constexpr const char* kInputMap = "input/input_map.json";

bool InstallInput(engine::Engine& engine, const Options& options, bool withDevices) {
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
    if (!options.inputScript.empty()) script = engine::InputScript::Load(options.inputScript, map);
    input = std::make_unique<engine::InputSystem>(std::move(map));
    if (script) input->UseScript(std::move(*script));
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "football: cannot set up the input:\n%s\n", e.what());
    return false;
  }
  // With a script the devices stay closed: the run must not depend on what is plugged in.
  if (withDevices && !input->scripted()) input->EnableDevices();
  engine.AddSystem(std::move(input));
  // The keys a person rebound in the options stay bound.
  football::KeyBindingButton::ApplyStored();
  return true;
}

}  // namespace app
