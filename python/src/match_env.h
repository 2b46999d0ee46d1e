#pragma once
// One environment: an engine playing one scenario (the full match or a
// drill) for one or two agents, a step at a time.
//
// Each episode runs on an engine of its own, made anew by Reset from the
// seed, as the program's headless run makes one: the same seed and the same
// actions give the same match, bit for bit, and a seed whose actions are
// all "computer" plays the match `football --headless --seed N` plays.
//
// An agent drives its side's selected player through the side's controller
// slot, as a person does ("P1_" for Team_A, "P2_" for Team_B), or every
// player of the side through a pad of his own (control "all"). A step is
// frame_skip frames of 1/60 s; a goal of the full match freezes the game
// behind its picture, which the step plays through (pressing a button once
// the picture allows it, as a person would) before it ends.
//
// Each call makes the environment's engine current on the calling thread
// for its length (Engine::Scope): environments may run side by side on
// threads of their own, each one on one thread at a time.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "action_pad.h"
#include "env_config.h"
#include "match/match_types.h"
#include "observation.h"
#include "platform/core/object.h"
#include "reward.h"
#include "step_events.h"

namespace engine {
class Engine;
class InputState;
class OffscreenView;
}  // namespace engine
namespace football {
class DrillRules;
class MatchClock;
class PlayerController;
class PlayerPad;
}  // namespace football

namespace agentenv {

// How a step left the episode.
struct StepResult {
  float reward[2] = {0.0f, 0.0f};  // per agent, in the order of agents()
  bool terminated = false;         // a goal or a lost ball ended the drill; full time ended the match
  bool truncated = false;          // the drill's time ran out
};

class MatchEnv {
 public:
  explicit MatchEnv(EnvConfig config);
  ~MatchEnv();
  MatchEnv(const MatchEnv&) = delete;
  MatchEnv& operator=(const MatchEnv&) = delete;

  const EnvConfig& config() const { return config_; }
  // The sides the agents play, in order (one, or Team_A then Team_B).
  const std::vector<football::CampTeam>& agents() const { return sides_; }
  // Actions a step takes: one per agent, or with control "all" one per
  // player of each agent's side (Team_A's in slot order, then Team_B's).
  int actionCount() const { return static_cast<int>(drivers_.size()); }
  // The players those actions drive ("" for an agent's selected player).
  std::vector<std::string> controlledPlayers() const;

  // A new episode of the scenario from `seed` (nothing to do when the
  // episode at hand is of that seed and has not moved yet). Throws
  // std::runtime_error with the loader's message when the scene cannot be
  // loaded.
  void Reset(std::uint64_t seed);
  // Checks actions before a step; throws std::invalid_argument naming the
  // problem. `discrete`: actionCount() values; `raw`: actionCount() x kRawSize.
  void CheckDiscrete(const std::int64_t* actions) const;
  void CheckRaw(const float* actions) const;
  // One step; std::logic_error before the first Reset or after the end.
  StepResult Step(const std::int64_t* discrete, const float* raw);

  bool started() const { return engine_ != nullptr; }
  bool ended() const { return ended_; }
  std::uint64_t seed() const { return seed_; }

  // ---- after Reset and each step ---------------------------------------------
  // One agent's observation (agent index as in agents()).
  void WriteVector(int agent, float* out) const;
  void WriteMinimap(int agent, std::uint8_t* out) const;
  void WriteNamed(int agent, NamedObservation& out) const;
  // The match camera's picture with the HUD, RGB, top row first
  // (pixelHeight x pixelWidth x 3). Throws when nothing can be drawn here.
  void WritePixels(std::uint8_t* out);

  // Goals of this episode, Team_A's and Team_B's.
  std::array<int, 2> score() const;
  // Game seconds played this episode, and frames.
  double gameSeconds() const;
  long frames() const;
  // The end of a drill ("goal", "conceded", "lost", "time_up"), or "".
  std::string outcome() const;
  // For each action of the last step that was "computer", the discrete
  // action that says best what the computer did with the player (for
  // imitation): the pass, shot or slide he started, else the sprint he
  // started or ended, else the direction he ran in (in his side's frame),
  // or stop_moving when he stood; -1 for the actions that were not the
  // computer's.
  std::vector<int> computerActions() const;
  bool anyComputer() const;
  // What happened since the last call (moved out).
  std::vector<StepEvent> TakeEvents() { return events_.Take(); }
  // The position hash of every body (as the report's position_hash).
  std::string PositionHash() const;

 private:
  // Who one action drives: an agent's side (its selected player, through the
  // side's controller slot) or one player on a pad of his own.
  struct Driver {
    int agent = 0;
    football::CampTeam side = football::CampTeam::Team_A;
    engine::Ref<football::PlayerController> player;  // control "all"
    engine::Ref<football::PlayerPad> pad;            // control "all"
    ActionPad actions;
    bool computer = false;  // the computer plays him this step
    // What the computer did with him in the step, for computerActions().
    engine::Ref<football::PlayerController> played;
    engine::Vec3 from{0.0f};
    bool slid = false;
    bool sprinted = false;  // sprinting when the step began
    int label = -1;
  };
  void WatchComputer(Driver& d);
  void LabelComputer(Driver& d);
  // The named inputs of a controller slot.
  struct SlotInputs {
    std::array<int, kPadButtons> buttons{};
    int horizontal = -1;
    int vertical = -1;
  };

  void BuildEngine();
  // The episode's scene and its kick-off frame (the engine is made).
  void Begin();
  void SetUpSides();
  // The side's controller slot drives its selected player (after the computer).
  void TakeSlot(football::CampTeam side);
  void ApplyActions(const std::int64_t* discrete, const float* raw);
  void WriteFrameInputs(bool pressContinue);
  // After a frame: goals (rewards), events, the end of the episode.
  void AfterFrame(StepResult& result);
  bool GoalPictureUp() const;
  void PlayThroughGoal(StepResult& result);
  float TimeLeft() const;
  void Sample(bool restart);
  football::PlayerController* DrivenPlayer(const Driver& d) const;
  // The game's stick that moves a player toward `stick` in `side`'s frame.
  engine::Vec2 GameStick(football::CampTeam side, engine::Vec2 stick) const;

  EnvConfig config_;
  std::vector<football::CampTeam> sides_;
  std::vector<Driver> drivers_;
  std::vector<RewardTracker> rewards_;
  SlotInputs slots_[2];  // P1_ (Team_A), P2_ (Team_B)
  int continueEntry_ = -1;
  std::unique_ptr<engine::Engine> engine_;
  engine::InputState* input_ = nullptr;
  std::unique_ptr<engine::OffscreenView> view_;
  float sinceDrawn_ = 0.0f;
  engine::Ref<football::DrillRules> drill_;
  engine::Ref<football::MatchClock> clock_;
  ObservationSampler sampler_;
  EventLog events_;
  std::uint64_t seed_ = 0;
  int lastScore_[2] = {0, 0};
  bool ended_ = false;
  bool fresh_ = false;  // reset, and not stepped since
};

}  // namespace agentenv
