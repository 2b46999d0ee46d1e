#pragma once
// What a replay's checkpoints compare: the run as a whole, not only where the
// bodies stand. The scene and the time, the stored settings, every rigid
// body's pose, every navigation agent's position and velocity, and what the
// game adds of its own (the score, who is selected, the match clock): a
// replay that plays another run is caught at the next checkpoint, in a menu
// as in a match.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/fingerprint.h"

namespace engine {

class Engine;

// A part of the run the engine does not know, fed to every checkpoint's
// fingerprint. Parts are named (setting one again replaces it) and fed in
// name order; like the component types, they are the program's, not one
// engine's: each reads the engine it is given.
using CheckpointPart = std::function<void(Engine& engine, Fingerprint& fingerprint)>;
void SetCheckpointPart(const std::string& name, CheckpointPart part);

// The stored settings that are not part of the run but a machine's own (the
// window's size: a replay may be watched in any window, and two machines
// playing one match have their own), left out of the fingerprint.
void SetCheckpointSettingsLeftOut(std::function<bool(const std::string& key)> leftOut);

// The run's fingerprint now.
std::uint64_t RunHash(Engine& engine);

// The end record's hash: the run's fingerprint at the end keyed to the bytes
// of every line before it, so that a file cut and given a new end fails.
std::uint64_t EndHash(std::uint64_t runHash, std::uint64_t fileDigest);

}  // namespace engine
