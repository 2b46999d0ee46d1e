#pragma once
// What the fuzz targets share: the game's types registered once, log lines
// dropped (a broken file says a lot), and a scratch folder of this process
// holding a copy of the game's data folder, so that a fuzzed file can sit
// among the real assets it names without touching them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Engine;
class InputMap;
}  // namespace engine

namespace fuzz {

// Once per process; every target calls it first.
void Prepare();

// The copy of the data folder, and the scratch folder around it.
const std::string& AssetCopy();
const std::string& Scratch();

std::string Text(const std::uint8_t* data, std::size_t size);
// The game's input map, with the names the game requires (loaded once).
const engine::InputMap& GameInputMap();
// Writes `bytes` to `path` (made with its folders); false when it cannot.
bool WriteFile(const std::string& path, const std::string& bytes);

// An engine on the data copy with the engine's facilities, nothing stored.
std::unique_ptr<engine::Engine> MakeEngine();
// Frames of 1/60 s, as a headless match runs them.
void RunFrames(engine::Engine& engine, int frames);

}  // namespace fuzz
