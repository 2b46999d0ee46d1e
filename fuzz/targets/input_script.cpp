// An input script against the game's input map, read and played to its end.
#include <limits>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "platform/assets/load_context.h"
#include "platform/input/input_map.h"
#include "platform/input/input_script.h"
#include "platform/input/input_state.h"

FOOTBALL_FUZZ_TARGET(input_script) {
  fuzz::Prepare();
  const engine::InputMap& map = fuzz::GameInputMap();
  try {
    engine::InputScript script = engine::InputScript::Parse(fuzz::Text(data, size), "fuzz.jsonl", map);
    engine::InputState state(map);
    engine::InputTimeline timeline = script.Timeline();
    timeline.ApplyUpTo(std::numeric_limits<long>::max(), state);
  } catch (const engine::LoadError&) {
  }
}
