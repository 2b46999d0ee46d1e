// A replay file: read whole, its named inputs bound to the game's input map
// and every recorded change played into the input as a replay would.
#include <limits>

#include "control/input_names.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "platform/assets/asset_database.h"
#include "platform/input/input_map.h"
#include "platform/input/input_state.h"
#include "platform/replay/replay_file.h"

FOOTBALL_FUZZ_TARGET(replay) {
  fuzz::Prepare();
  static const engine::InputMap map = [] {
    engine::AssetDatabase assets(fuzz::AssetCopy());
    const auto& names = football::RequiredInputNames();
    return engine::InputMap::Load(assets, "input/input_map.json", {names.buttons, names.axes});
  }();
  engine::Replay replay;
  std::string error;
  if (!engine::ParseReplay(fuzz::Text(data, size), "fuzz.jsonl", replay, error)) return;
  if (!replay.BindNames(map, error)) return;
  engine::InputState state(map);
  engine::InputTimeline timeline = replay.Timeline();
  timeline.ApplyUpTo(std::numeric_limits<long>::max(), state);
}
