#pragma once
// Recording a run to a replay file (--record) and playing one back
// (--replay): what the program puts in the header beside the engine's part,
// and how a replay sets the run up as the recorded one was.
#include <string>

#include "app/options.h"
#include "platform/replay/replay_file.h"

namespace engine {
class Engine;
struct Replay;
}  // namespace engine

namespace app {

// Reads --replay, refuses a broken file, one of another version or one for a
// scene the game does not have (under `assetRoot`), and fills the run's
// options from it. False (the message printed) when it cannot be played.
bool ReadReplay(Options& options, const std::string& assetRoot, engine::Replay& replay);

// Puts the replay's stored settings into the engine (kept in memory only) and
// the replayer first among its systems.
void InstallReplayer(engine::Engine& engine, engine::Replay replay);

// Starts --record (after the input is installed, as the last of the run's
// systems): false with the message printed when the file cannot be made.
// A replay header marked as this engine's program and version records them.
engine::ReplayHeader ProgramReplayHeader(const engine::Engine& engine);

bool StartRecording(engine::Engine& engine, const Options& options, const char* defaultScene, bool windowed,
                    bool computerFirst);

// Ends the recording (its end record) and says how a replay went. Returns the
// run's exit code given the one it had.
int FinishRecordingAndReplay(engine::Engine& engine, const Options& options, int rc);

}  // namespace app
