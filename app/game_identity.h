#pragma once
// How the program names itself to the engine, which names no game: the
// window's title, the mark its replay files carry and its version (a replay
// plays exactly only in the version that recorded it).
#include "platform/core/engine.h"
#include "platform/replay/replay_file.h"

namespace app {

inline constexpr const char* kGameName = "football";
inline constexpr const char* kGameVersion = FOOTBALL_VERSION;

// The names above in an engine's configuration (its folders and seed are the run's).
inline void NameTheGame(engine::EngineConfig& config) {
  config.title = kGameName;
  config.replayMark = kGameName;
  config.version = kGameVersion;
}

// The replays this program plays.
inline engine::ReplayIdentity GameReplays() { return {kGameName, kGameVersion}; }

}  // namespace app
