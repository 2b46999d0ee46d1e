#pragma once
// What one environment is asked to be: the scenario (a scene by name), the
// side or sides the agent plays, what it controls, how it acts, what it sees
// and what it is rewarded for. Every choice is checked here, once, with an
// error that names the argument and the values it takes.
#include <cstdint>
#include <string>
#include <vector>

namespace agentenv {

enum class Sides { teamA, teamB, both };
enum class Control { selected, all };
enum class ActionKind { discrete, raw };
enum class ObservationKind { vector, dict, minimap, pixels };
enum class RewardKind { scoring, checkpoints };

struct EnvConfig {
  std::string scenario = "MathController";
  Sides team = Sides::teamA;
  Control control = Control::selected;
  ActionKind action = ActionKind::discrete;
  ObservationKind observation = ObservationKind::vector;
  RewardKind reward = RewardKind::scoring;
  int frameSkip = 6;
  int level = 1;  // 0 easy, 1 normal, 2 hard
  int pixelWidth = 320;
  int pixelHeight = 180;
  // The game's data folder (holding scenes/).
  std::string assetRoot;
};

// The arguments as Python passes them, strings as the documentation spells
// them; throws std::invalid_argument naming the argument and its values.
EnvConfig MakeConfig(const std::string& scenario, const std::string& team, const std::string& control,
                     const std::string& action, const std::string& observation, const std::string& reward,
                     int frameSkip, const std::string& level, int pixelWidth, int pixelHeight,
                     const std::string& assetRoot);

// The data folder the package was built with.
std::string DefaultAssetRoot();
// The scenarios under `assetRoot`: the full match first, then the drills by name.
std::vector<std::string> Scenarios(const std::string& assetRoot);

// Frames of 1/60 s a step may hold.
inline constexpr int kMaxFrameSkip = 600;
inline constexpr const char* kMatchScenario = "MathController";

}  // namespace agentenv
