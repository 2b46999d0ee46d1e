// A replay file: read whole, its named inputs bound to the game's input map
// and every recorded change played into the input as a replay would.
#include <limits>

#include "app/game_identity.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "platform/input/input_map.h"
#include "platform/input/input_state.h"
#include "platform/replay/replay_file.h"

FOOTBALL_FUZZ_TARGET(replay) {
  fuzz::Prepare();
  const engine::InputMap& map = fuzz::GameInputMap();
  engine::Replay replay;
  std::string error;
  if (!engine::ParseReplay(fuzz::Text(data, size), "fuzz.jsonl", app::GameReplays(), replay, error)) return;
  if (!replay.BindNames(map, error)) return;
  engine::InputState state(map);
  engine::InputTimeline timeline = replay.Timeline();
  timeline.ApplyUpTo(std::numeric_limits<long>::max(), state);
}
