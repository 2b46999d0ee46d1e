// The input map: read as the game reads it (every one of the game's names
// required), and as any tool would (nothing required).
#include "platform/input/input_map.h"
#include "control/input_names.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "platform/assets/load_context.h"

FOOTBALL_FUZZ_TARGET(input_map) {
  fuzz::Prepare();
  const std::string text = fuzz::Text(data, size);
  const auto& names = football::RequiredInputNames();
  for (const engine::InputMapRequirement& required :
       {engine::InputMapRequirement{}, engine::InputMapRequirement{names.buttons, names.axes}}) {
    try {
      engine::InputMap::Parse(text, "input_map.json", required);
    } catch (const engine::LoadError&) {
    }
  }
}
