/*
 * Turns an environment's loosely typed arguments into a checked EnvConfig, or throws
 * std::invalid_argument. MakeConfig settles the asset root first, because the scenario names it
 * accepts are read from that folder; it then matches each remaining string against a fixed table
 * and range-checks the numbers. The first bad argument ends the check, and no state is kept
 * between calls, so the folder is read again each time.
 */
#include "env_config.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace agentenv {
namespace {

// `value` among `choices` (name, enumerator), or an error naming the argument.
template <class E>
E Choose(const char* argument, const std::string& value, std::initializer_list<std::pair<const char*, E>> choices) {
  // Filled while searching, so a failed search already has the full list for the message.
  std::string allowed;
  for (const auto& [name, e] : choices) {
    if (value == name) return e;
    allowed += (allowed.empty() ? "" : ", ") + std::string("\"") + name + "\"";
  }
  throw std::invalid_argument(std::string(argument) + ": unknown value \"" + value + "\"; one of " + allowed);
}

}  // namespace

std::string DefaultAssetRoot() { return FOOTBALL_ASSET_DIR; }

std::vector<std::string> Scenarios(const std::string& assetRoot) {
  namespace fs = std::filesystem;
  std::vector<std::string> drills;
  std::error_code ec;
  // With the error_code overload, a folder that cannot be opened gives an end iterator instead of
  // an exception, so the result is then just the match scenario.
  for (const auto& entry : fs::directory_iterator(fs::path(assetRoot) / "scenes", ec)) {
    const fs::path& p = entry.path();
    const std::string stem = p.stem().string();
    // rfind with position 0 can match only at the start: "DrillPass.json" is kept, "MyDrill.json"
    // is not.
    if (p.extension() == ".json" && stem.rfind("Drill", 0) == 0) drills.push_back(stem);
  }
  // Directory order is unspecified; sorting keeps the list the same from run to run.
  std::sort(drills.begin(), drills.end());
  // Added without looking for its file, so MakeConfig accepts it even when the folder has no
  // scenes.
  std::vector<std::string> out{kMatchScenario};
  out.insert(out.end(), drills.begin(), drills.end());
  return out;
}

EnvConfig MakeConfig(const std::string& scenario, const std::string& team, const std::string& control,
                     const std::string& action, const std::string& observation, const std::string& reward,
                     int frameSkip, const std::string& level, int pixelWidth, int pixelHeight,
                     const std::string& assetRoot) {
  EnvConfig c;
  // Must come before the scenario check, which lists the scenes under this root.
  c.assetRoot = assetRoot.empty() ? DefaultAssetRoot() : assetRoot;
  const std::vector<std::string> known = Scenarios(c.assetRoot);
  if (std::find(known.begin(), known.end(), scenario) == known.end()) {
    std::string allowed;
    for (const auto& s : known) allowed += (allowed.empty() ? "" : ", ") + ("\"" + s + "\"");
    throw std::invalid_argument("scenario: unknown scenario \"" + scenario + "\"; one of " + allowed +
                                " (football.scenarios() lists them)");
  }
  c.scenario = scenario;
  c.team = Choose<Sides>("team", team, {{"Team_A", Sides::teamA}, {"Team_B", Sides::teamB}, {"both", Sides::both}});
  c.control = Choose<Control>("control", control, {{"selected", Control::selected}, {"all", Control::all}});
  c.action = Choose<ActionKind>("action", action, {{"discrete", ActionKind::discrete}, {"raw", ActionKind::raw}});
  c.observation = Choose<ObservationKind>("observation", observation,
                                          {{"vector", ObservationKind::vector},
                                           {"dict", ObservationKind::dict},
                                           {"minimap", ObservationKind::minimap},
                                           {"pixels", ObservationKind::pixels}});
  c.reward = Choose<RewardKind>("reward", reward,
                                {{"scoring", RewardKind::scoring}, {"checkpoints", RewardKind::checkpoints}});
  // Kept as a number because MatchEnv::BuildEngine stores it as an integer setting.
  c.level = Choose<int>("level", level, {{"easy", 0}, {"normal", 1}, {"hard", 2}});
  if (frameSkip < 1 || frameSkip > kMaxFrameSkip)
    throw std::invalid_argument("frame_skip: " + std::to_string(frameSkip) +
                                " is out of range; frames of 1/60 s a "
                                "step, from 1 to " +
                                std::to_string(kMaxFrameSkip));
  c.frameSkip = frameSkip;
  // Both ends are allowed, and the check runs whatever kind of observation was chosen.
  if (pixelWidth < 16 || pixelWidth > 4096 || pixelHeight < 16 || pixelHeight > 4096)
    throw std::invalid_argument("pixels_size: " + std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight) +
                                " is out of range; each side from 16 to 4096");
  c.pixelWidth = pixelWidth;
  c.pixelHeight = pixelHeight;
  return c;
}

}  // namespace agentenv
