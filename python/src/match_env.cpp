/*
 * Plays a football scenario in steps on an engine built anew for each episode. Reset builds the
 * engine, loads the scene and plays one kick-off frame under the computer; Step then hands the
 * actions to the drivers, runs the frames, and finally labels the computer's play and samples the
 * observation. In each frame WriteFrameInputs feeds the controls, the engine advances, and
 * AfterFrame gathers rewards, events and the end of the episode. Much of the game's state is
 * reached through singletons and statics such as GameManager::instance and BallController::ScoreA,
 * so the private helpers rely on the Engine::Scope their caller holds.
 */
#include "match_env.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "ball/ball_controller.h"
#include "control/input_names.h"
#include "control/player_pad.h"
#include "game/register_game.h"
#include "match/drill_rules.h"
#include "match/game_manager.h"
#include "match/game_settings.h"
#include "match/match_clock.h"
#include "platform/ads/local_advertising.h"
#include "platform/assets/load_context.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/time.h"
#include "platform/hud/offscreen_view.h"
#include "platform/input/input_system.h"
#include "platform/physics/body_hash.h"
#include "platform/register.h"
#include "platform/render/camera.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"

namespace agentenv {
namespace {

using football::CampTeam;
using football::ControllerInputType;

// Each frame advances the game by this fixed span rather than by measured time, which repeatable
// episodes depend on.
constexpr float kFrame = 1.0f / 60.0f;
// A goal's picture holds the match for 0.6 s before a press continues;
// frozen longer than this, something is wrong.
constexpr int kMaxFrozenFrames = 600;
// Frames the program's headless run waits after a goal with nobody at the controls.
constexpr int kGoalPauseFrames = 60;
// The computer's level of play, as the game stores it.
constexpr const char* kLevelSetting = "Level";
constexpr const char* kInputMap = "input/input_map.json";

// The HUD's drawing library (Dear ImGui) has one current context in the
// process: pictures are made, drawn and put away one at a time, whichever
// thread asks.
std::mutex g_drawing;

ControllerInputType SlotOf(CampTeam side) {
  return side == CampTeam::Team_B ? ControllerInputType::Controller2 : ControllerInputType::Controller1;
}

CampTeam Opponent(CampTeam side) { return side == CampTeam::Team_A ? CampTeam::Team_B : CampTeam::Team_A; }

// Finds the record by its team, not by its number, so it does not matter which side record 1
// holds. Gives null without a game manager or a matching record.
football::GameManager::TeamManager* RecordOf(CampTeam side) {
  football::GameManager* gm = football::GameManager::instance.get();
  if (!gm) return nullptr;
  if (gm->teamRecord1().team == side) return &gm->teamRecord1();
  if (gm->teamRecord2().team == side) return &gm->teamRecord2();
  return nullptr;
}

}  // namespace

MatchEnv::MatchEnv(EnvConfig config) : config_(std::move(config)) {
  football::RegisterGameTypes();
  if (config_.team == Sides::both)
    sides_ = {CampTeam::Team_A, CampTeam::Team_B};
  else
    sides_ = {config_.team == Sides::teamB ? CampTeam::Team_B : CampTeam::Team_A};
  // Trackers share their index with sides_ and with StepResult::reward; AfterFrame relies on the
  // three lining up.
  for (std::size_t i = 0; i < sides_.size(); ++i) rewards_.emplace_back(config_.reward);
}

// The view goes first, with its engine current and the drawing lock held. The inner block then
// closes the scope before the engine it refers to is destroyed.
MatchEnv::~MatchEnv() {
  if (engine_) {
    engine::Engine::Scope scope(*engine_);
    std::lock_guard<std::mutex> lock(g_drawing);
    view_.reset();
  }
  engine_.reset();
}

// Gives one entry per driver, in the order Step reads actions, so entry i names the target of
// action i.
std::vector<std::string> MatchEnv::controlledPlayers() const {
  std::vector<std::string> out;
  for (const Driver& d : drivers_)
    out.push_back(d.player && d.player->gameObject() ? d.player->gameObject()->name() : "");
  return out;
}

// ---- episodes ------------------------------------------------------------------------------

void MatchEnv::BuildEngine() {
  // Same order as in the destructor: the old view is released while its engine still exists and is
  // current.
  if (engine_) {
    engine::Engine::Scope scope(*engine_);
    std::lock_guard<std::mutex> lock(g_drawing);
    view_.reset();
  }
  engine_.reset();
  // This pointer reaches into the input system of the engine just destroyed, so it must not
  // outlive it.
  input_ = nullptr;
  drill_ = nullptr;
  clock_ = nullptr;

  engine::EngineConfig ec;
  ec.assetRoot = config_.assetRoot;
  ec.dataDir = "";  // stored settings in memory only
  ec.seed = seed_;
  engine_ = std::make_unique<engine::Engine>(ec);
  engine::Engine& eng = *engine_;
  engine::Engine::Scope scope(eng);
  engine::InstallSceneSystems(eng);
  // Stored before Begin loads the scene, so the level is in place from the first frame.
  eng.settings().SetInt(kLevelSetting, config_.level);

  // As the program's headless run: the input first, then the advertising.
  const auto& names = football::RequiredInputNames();
  auto map = engine::InputMap::Load(eng.assets(), kInputMap, {names.buttons, names.axes});
  auto input = std::make_unique<engine::InputSystem>(std::move(map));
  // Taken before the system is handed to the engine. Moving the unique_ptr does not move the
  // object, so the borrowed pointer holds as long as the engine keeps the system.
  input_ = &input->state();
  eng.AddSystem(std::move(input));
  engine::LocalAdvertising::Options ads;
  ads.drawn = false;
  ads.readySetting = football::settings::kAdsReady;
  eng.AddSystem(std::make_unique<engine::LocalAdvertising>(eng, ads));

  // Names are resolved to indices once per episode, so that writing inputs each frame needs no
  // string lookups.
  const engine::InputMap& m = input_->map();
  for (CampTeam side : {CampTeam::Team_A, CampTeam::Team_B}) {
    SlotInputs& s = slots_[TeamIndex(side)];
    const std::string prefix = side == CampTeam::Team_A ? "P1_" : "P2_";
    for (std::size_t b = 0; b < kPadButtons; ++b)
      s.buttons[b] = m.IndexOf(prefix + std::string(engine::EnumName(static_cast<football::ButtomInputType>(b))));
    s.horizontal = m.IndexOf(prefix + "Horizontal1");
    s.vertical = m.IndexOf(prefix + "Vertical1");
  }
  // Any button continues after a goal; this one nothing else in the match reads.
  continueEntry_ = m.IndexOf("P1_Stick2");
}

void MatchEnv::Reset(std::uint64_t seed) {
  // An episode of that seed that has not moved yet is what a new one would be.
  if (engine_ && fresh_ && seed == seed_) return;
  // Cleared before any work, so a reset that fails partway cannot make a later call with the same
  // seed return early.
  fresh_ = false;
  seed_ = seed;
  ended_ = true;  // until the new episode stands
  std::string problem;
  // Failures are first turned into text and thrown again below, after the cleanup, with the
  // scenario's name in front.
  try {
    BuildEngine();
    Begin();
  } catch (const engine::LoadError& e) {
    problem = std::string("the scene cannot be loaded:\n") + e.what();
  } catch (const std::runtime_error& e) {
    problem = e.what();
  }
  if (problem.empty()) return;
  // Nothing half-made stays.
  drivers_.clear();
  // No view needs releasing here: BuildEngine dropped the old one, and only WritePixels makes
  // another.
  engine_.reset();
  throw std::runtime_error("scenario \"" + config_.scenario + "\": " + problem);
}

void MatchEnv::Begin() {
  engine::Engine::Scope scope(*engine_);
  engine::Scene& scene = engine_->LoadScene(config_.scenario);
  if (!football::GameManager::instance || !football::BallController::instance)
    throw std::runtime_error("the scene has no match (no game manager or ball)");
  // A scene without drill rules leaves drill_ null, and AfterFrame then lets the match clock
  // decide the end. If there are several, the last one found is kept.
  for (football::DrillRules* d : scene.FindObjectsOfType<football::DrillRules>()) drill_ = d;
  for (football::MatchClock* c : scene.FindObjectsOfType<football::MatchClock>()) clock_ = c;
  sampler_.Gather(scene);
  events_.Restart(scene);
  for (RewardTracker& r : rewards_) r.Restart();
  // AfterFrame pays the difference from these counts, so they must be set before the kick-off
  // frame runs.
  lastScore_[0] = lastScore_[1] = 0;
  sinceDrawn_ = 0.0f;
  ended_ = false;
  // The kick-off frame, played by the computer as the program's headless run
  // plays it: the players take their places, the teams and their selected
  // players are found. The agents take over from the first step.
  football::GameManager& gm = *football::GameManager::instance;
  gm.teamRecord1().inputType = ControllerInputType::ControllerCPU;
  gm.teamRecord2().inputType = ControllerInputType::ControllerCPU;
  // AfterFrame walks the drivers, and those of the previous episode must not be seen during the
  // kick-off frame.
  drivers_.clear();
  StepResult ignored;
  engine_->Frame(kFrame);
  AfterFrame(ignored);
  // What the kick-off frame reached is the first step's to pay.
  for (RewardTracker& r : rewards_) r.Restart();
  SetUpSides();
  Sample(true);
  fresh_ = true;
}

// Decides how many actions a step takes: one driver per side with "selected", one per player with
// "all". The order of drivers_ is the order in which ApplyActions reads the actions.
void MatchEnv::SetUpSides() {
  drivers_.clear();
  for (std::size_t a = 0; a < sides_.size(); ++a) {
    const CampTeam side = sides_[a];
    if (config_.control == Control::selected) {
      TakeSlot(side);
      Driver d;
      d.agent = static_cast<int>(a);
      d.side = side;
      drivers_.push_back(std::move(d));
      continue;
    }
    for (football::PlayerController* p : sampler_.Players(side)) {
      if (!p) continue;
      Driver d;
      d.agent = static_cast<int>(a);
      d.side = side;
      d.player = p;
      // The scene is new in each episode, so a player does not collect pads over several resets.
      d.pad = p->gameObject()->AddComponent<football::PlayerPad>();
      drivers_.push_back(std::move(d));
    }
  }
  if (drivers_.empty()) throw std::runtime_error("the side the agent plays has no players");
}

// ---- actions -------------------------------------------------------------------------------

void MatchEnv::CheckDiscrete(const std::int64_t* actions) const {
  // Reads one value per driver, so the count is right only after Reset has set the drivers up.
  for (int i = 0; i < actionCount(); ++i)
    if (actions[i] < 0 || actions[i] >= kActionCount)
      throw std::invalid_argument("action: " + std::to_string(actions[i]) +
                                  " is out of range; a discrete action is "
                                  "0 to " +
                                  std::to_string(kActionCount - 1) + " (football.ACTIONS names them)");
}

void MatchEnv::CheckRaw(const float* actions) const {
  for (int i = 0; i < actionCount() * kRawSize; ++i) {
    const float v = actions[i];
    // Must come before the range test: comparisons with NaN are false, so NaN would pass it. The
    // reported place is within one driver's action, not within the whole array.
    if (!std::isfinite(v))
      throw std::invalid_argument("action: a raw action holds NaN or infinity (at " + std::to_string(i % kRawSize) +
                                  "); the stick's axes are -1 to 1 and the buttons 0 or 1");
    if (v < -1.0f || v > 1.0f)
      throw std::invalid_argument(
          "action: a raw action's values are -1 to 1 (the stick) and 0 or 1 (the buttons), "
          "not " +
          std::to_string(v));
  }
}

void MatchEnv::TakeSlot(CampTeam side) {
  football::GameManager::TeamManager* record = RecordOf(side);
  // Leaving early when the slot is already held means SetManual runs only at a handover, not on
  // each step.
  if (!record || record->inputType == SlotOf(side)) return;
  record->inputType = SlotOf(side);
  // The computer drove the whole side until now, the selected player too:
  // he is a person's again, as if just selected.
  if (football::PlayerController* p = football::GameManager::instance->GetSelectedPlayer(side)) p->SetManual();
}

// Without a fixed player this is whoever is selected now, which can change from frame to frame.
// Code that needs the same player for a whole step keeps him in d.played.
football::PlayerController* MatchEnv::DrivenPlayer(const Driver& d) const {
  if (d.player) return d.player.get();
  football::GameManager* gm = football::GameManager::instance.get();
  return gm ? gm->GetSelectedPlayer(d.side) : nullptr;
}

// Runs once per step, before its first frame. It loads each driver's ActionPad, which
// WriteFrameInputs then plays out frame by frame, and settles whether the computer or the agent
// has control.
void MatchEnv::ApplyActions(const std::int64_t* discrete, const float* raw) {
  for (std::size_t i = 0; i < drivers_.size(); ++i) {
    Driver& d = drivers_[i];
    football::GameManager::TeamManager* record = RecordOf(d.side);
    if (raw) {
      d.computer = false;
      // Raw actions lie end to end: driver 2 starts at raw + 2 * kRawSize.
      d.actions.Raw(raw + i * kRawSize);
    } else {
      const int action = static_cast<int>(discrete[i]);
      d.computer = action == kComputer;
      if (!d.computer && record) {
        const football::PlayerController* p = DrivenPlayer(d);
        // Ownership is read once, as the step begins; the pad is not told if the ball changes
        // hands during the step.
        const bool owns = p && football::BallControllerExtensions::IsMyBall(p);
        d.actions.Discrete(action, owns, record->playerInput);
      }
    }
    // Notes where the player starts, so it must run before the step's first frame.
    if (d.computer) WatchComputer(d);
    // The computer plays the selected player of a side, or the one player.
    if (d.player) {
      // A disabled pad gets no frames from WriteFrameInputs, which leaves the player to the
      // computer.
      if (d.pad) d.pad->setEnabled(!d.computer);
    } else if (d.computer) {
      if (record) record->inputType = ControllerInputType::ControllerCPU;
    } else {
      TakeSlot(d.side);
    }
  }
}

// Solves v * forward + h * right = (wx, wz) on the ground for the stick (h, v), by Cramer's rule.
// With forward (0, 0, 1) and right (1, 0, 0), det is -1, v = wz and h = wx; a stick of (1, 0) then
// gives h = 1 for Team_A and h = -1 for Team_B.
engine::Vec2 MatchEnv::GameStick(CampTeam side, engine::Vec2 stick) const {
  // The agent's frame to the scene's: Team_B's is turned half a circle.
  const float s = side == CampTeam::Team_B ? -1.0f : 1.0f;
  const float wx = s * stick.x, wz = s * stick.y;
  if (wx == 0.0f && wz == 0.0f) return engine::Vec2(0.0f);
  // A person's stick moves relative to the match camera: forward (on the
  // ground) times vertical plus right times horizontal.
  engine::Vec3 forward = engine::math::kForward, right = engine::math::kRight;
  if (engine::Camera* cam = engine::Camera::main()) {
    forward = cam->transform().forward();
    right = cam->transform().right();
  }
  // Dropping the height and normalizing again keeps a camera that looks down at the pitch from
  // shortening the forward direction.
  forward.y = 0.0f;
  forward = engine::math::Normalized(forward);
  const float det = forward.x * right.z - right.x * forward.z;
  // When the two directions do not span the ground, as with a camera looking straight down, the
  // division would blow up; projecting onto each direction gives a usable stick instead.
  if (std::abs(det) < 1e-6f) return engine::Vec2(wx * right.x + wz * right.z, wx * forward.x + wz * forward.z);
  const float v = (wx * right.z - right.x * wz) / det;
  const float h = (forward.x * wz - wx * forward.z) / det;
  // A turned camera can push one axis past 1: with a yaw of 45 degrees, (1, 1) becomes h = 0, v =
  // 1.41, which is cut to 1.
  return engine::Vec2(std::clamp(h, -1.0f, 1.0f), std::clamp(v, -1.0f, 1.0f));
}

void MatchEnv::WriteFrameInputs(bool pressContinue) {
  for (Driver& d : drivers_) {
    // Advances the pad by one frame, also for a driver the computer plays, so this must be called
    // once per engine frame.
    const PadFrame f = d.actions.NextFrame();
    const engine::Vec2 stick = GameStick(d.side, f.stick);
    if (d.player) {
      if (d.pad && d.pad->enabled()) d.pad->SetFrame(stick, f.held);
      continue;
    }
    // A driver without a player of its own goes through the side's controller slot, as scripted
    // input values.
    const SlotInputs& s = slots_[TeamIndex(d.side)];
    // Released buttons are written as 0 too, since a scripted value would otherwise have to be
    // cleared elsewhere.
    for (std::size_t b = 0; b < kPadButtons; ++b)
      if (s.buttons[b] >= 0) input_->SetScripted(s.buttons[b], f.held[b] ? 1.0f : 0.0f);
    input_->SetScripted(s.horizontal, stick.x);
    input_->SetScripted(s.vertical, stick.y);
  }
  // Written after the slots, so that a slot's write to the same entry cannot undo the press.
  input_->SetScripted(continueEntry_, pressContinue ? 1.0f : 0.0f);
}

// ---- steps ---------------------------------------------------------------------------------

StepResult MatchEnv::Step(const std::int64_t* discrete, const float* raw) {
  if (!engine_) throw std::logic_error("step: call reset() first");
  if (ended_) throw std::logic_error("step: the episode has ended; call reset() to start another");
  engine::Engine::Scope scope(*engine_);
  // Checked before anything changes: a rejected action leaves the episode as it was, still fresh
  // if it had not moved.
  if (raw)
    CheckRaw(raw);
  else
    CheckDiscrete(discrete);
  fresh_ = false;
  ApplyActions(discrete, raw);
  StepResult result;
  bool placed = false;
  // Frames spent behind a goal picture do not count here. With frameSkip 6 and a goal at f = 2,
  // PlayThroughGoal runs all its frames inside that pass, and f = 3 to 5 follow.
  for (int f = 0; f < config_.frameSkip && !ended_; ++f) {
    WriteFrameInputs(false);
    engine_->Frame(kFrame);
    AfterFrame(result);
    if (!ended_ && GoalPictureUp()) {
      PlayThroughGoal(result);
      placed = true;
    }
  }
  // Labels need the whole step's movement and events, so they are set after the last frame; -1
  // clears those of the step before.
  for (Driver& d : drivers_) {
    d.label = -1;
    if (d.computer) LabelComputer(d);
  }
  if (ended_) {
    // A drill that ran out of time was cut short; any other end is the game's.
    result.truncated = drill_ && drill_->outcome() == football::DrillOutcome::timeUp;
    // Exactly one of the two flags is set when the episode ends, and neither while it goes on.
    result.terminated = !result.truncated;
  }
  Sample(placed);
  return result;
}

// Must run after each engine frame, those behind the goal picture included, or goals and events
// would be credited late.
void MatchEnv::AfterFrame(StepResult& result) {
  if (!engine_->failure().empty()) {
    // Set before throwing, so that a further Step is refused until Reset.
    ended_ = true;
    throw std::runtime_error("the match stopped: " + engine_->failure());
  }
  const int now[2] = {football::BallController::ScoreA, football::BallController::ScoreB};
  // Goals in this frame alone: a count going from 1 to 2 gives 1, and an unchanged score gives 0.
  const int scored[2] = {now[0] - lastScore_[0], now[1] - lastScore_[1]};
  lastScore_[0] = now[0];
  lastScore_[1] = now[1];
  football::BallController* ball = football::BallController::instance.get();
  const football::PlayerController* owner = ball ? ball->GetMyOwner() : nullptr;
  const CampTeam ownerTeam = owner ? football::PlayerControllerExtensions::GetCampTeam(owner) : CampTeam::None;
  for (std::size_t a = 0; a < sides_.size(); ++a) {
    const CampTeam side = sides_[a];
    // Stands in when the opponent's goal or the ball is not there, and reads as very far away.
    float distance = 1e9f;
    if (auto* opp = RecordOf(Opponent(side)); opp && opp->goalPosition && ball) {
      const engine::Vec3 g = opp->goalPosition->position(), b = ball->transform().position();
      // Measured along the ground; the ball's height does not count.
      distance = std::sqrt((g.x - b.x) * (g.x - b.x) + (g.z - b.z) * (g.z - b.z));
    }
    const int i = TeamIndex(side);
    // Adds up over all frames of the step. scored[1 - i] is what the other team scored in the same
    // frame.
    result.reward[a] += rewards_[a].Frame(scored[i], scored[1 - i], ownerTeam == side, distance);
  }
  // Latched, so a slide that starts and ends within the step still reaches LabelComputer.
  for (Driver& d : drivers_)
    if (d.computer && d.played && d.played->Locomotion()->inTrack()) d.slid = true;
  events_.AfterFrame(engine_->timeState().time);
  // Gathers game time across steps until WritePixels uses it and sets it back to zero.
  sinceDrawn_ += engine_->timeState().deltaTime;
  // When there is a drill it alone decides the end; the match clock is asked only without one.
  if (drill_ ? drill_->ended() : clock_ && clock_->finished()) ended_ = true;
}

void MatchEnv::WatchComputer(Driver& d) {
  football::PlayerController* p = DrivenPlayer(d);
  // Held for the whole step, because the side's selected player may change before LabelComputer
  // looks at him.
  d.played = p;
  d.from = p ? p->transform().position() : engine::Vec3(0.0f);
  d.slid = false;
  d.sprinted = p && p->Locomotion()->inSoccer();
}

// Tries the explanations from most to least specific: pass, shot, slide, change of sprint,
// direction, standing. The first that fits wins.
void MatchEnv::LabelComputer(Driver& d) {
  const football::PlayerController* p = d.played.get();
  d.label = kIdle;
  if (!p) return;
  const std::string& name = p->gameObject()->name();
  // Only looks at the pending events without taking them, so TakeEvents still returns them. A pass
  // outranks a shot whichever came first.
  for (const StepEvent& e : events_.pending()) {
    if (e.player != name) continue;
    if (e.kind == StepEvent::Kind::pass) d.label = kShortPass;
    if (e.kind == StepEvent::Kind::shot && d.label != kShortPass) d.label = kShot;
  }
  if (d.label != kIdle) return;
  if (d.slid) {
    d.label = kSlide;
    return;
  }
  const bool sprinting = p->Locomotion()->inSoccer();
  // Compares just the start and end of the step; a sprint that both starts and stops in between is
  // not labelled.
  if (sprinting != d.sprinted) {
    d.label = sprinting ? kSprint : kReleaseSprint;
    return;
  }
  // The way he went, in his side's frame (Team_B's turned half a circle).
  const float s = d.side == CampTeam::Team_B ? -1.0f : 1.0f;
  const engine::Vec3 to = p->transform().position();
  const float x = s * (to.x - d.from.x), y = s * (to.z - d.from.z);
  constexpr float kStood = 0.05f;  // metres in the step: standing (a walk covers 0.15)
  // Compares squares, which saves a root: under 5 cm of movement counts as standing.
  if (x * x + y * y < kStood * kStood) {
    d.label = kStopMoving;
    return;
  }
  // left, top_left, top, top_right, right, bottom_right, bottom, bottom_left
  // lie at 180, 135, 90, 45, 0, -45, -90, -135 degrees.
  const float degrees = std::atan2(y, x) * 57.29578f;
  // Rounds to the nearest eighth, counted clockwise from left. Straight up is 90 degrees, (180 -
  // 90) / 45 = 2, so kLeft + 2, the third in the list; -180 degrees gives 8, which the remainder
  // folds back to 0, left.
  const int eighth = static_cast<int>(std::lround((180.0f - degrees) / 45.0f)) % 8;
  d.label = kLeft + eighth;
}

std::vector<int> MatchEnv::computerActions() const {
  std::vector<int> out;
  for (const Driver& d : drivers_) out.push_back(d.label);
  return out;
}

bool MatchEnv::anyComputer() const {
  for (const Driver& d : drivers_)
    if (d.label >= 0) return true;
  return false;
}

bool MatchEnv::GoalPictureUp() const {
  const football::BallController* ball = football::BallController::instance.get();
  // Needs both the active picture and stopped time, so an active image while the game still runs
  // does not count.
  return ball && ball->Pasueimage2 && ball->Pasueimage2->activeSelf() && engine::Time::timeScale() == 0.0f;
}

void MatchEnv::PlayThroughGoal(StepResult& result) {
  for (int f = 0; f < kMaxFrozenFrames; ++f) {
    // With a person (an agent) at a controller slot the picture takes a press
    // once it has been up a moment: press every other frame, so that each
    // press is a new one. With nobody, the match goes on by itself, as the
    // program's headless run lets it: a second after the goal.
    const football::GameManager* gm = football::GameManager::instance.get();
    // Asked again each frame, since it decides between pressing the button and waiting the pause
    // out.
    const bool nobodyPlays = !gm || gm->HasOnlyAI();
    // Presses on odd f and releases on even f, beginning with a release.
    WriteFrameInputs(!nobodyPlays && f % 2 == 1);
    engine_->Frame(kFrame);
    AfterFrame(result);
    // The frame of the goal was the first frozen one.
    if (nobodyPlays && GoalPictureUp() && f + 2 >= kGoalPauseFrames) {
      engine::Time::setTimeScale(1.0f);
      football::BallController::instance->Pasueimage2->SetActive(false);
    }
    if (ended_ || !GoalPictureUp()) {
      // Lets go of the continue button, which the last pass may have left pressed.
      WriteFrameInputs(false);
      return;
    }
  }
  ended_ = true;
  throw std::runtime_error("the match stayed frozen behind the goal picture");
}

// ---- what the agents see -------------------------------------------------------------------

float MatchEnv::TimeLeft() const {
  const football::MatchClock* c = clock_.get();
  // Never negative, and zero when the scene has no match clock.
  return c ? std::max(0.0f, c->matchSeconds - c->elapsed()) : 0.0f;
}

// restart is true after the kick-off frame and after a step that played through a goal, when the
// players have been placed anew and their positions do not follow on from the last sample.
void MatchEnv::Sample(bool restart) {
  const int goals[2] = {football::BallController::ScoreA, football::BallController::ScoreB};
  sampler_.Sample(engine_->timeState().time, TimeLeft(), goals, restart);
}

// These three index sides_ without a check, so agent must be below agents().size().
void MatchEnv::WriteVector(int agent, float* out) const { sampler_.WriteVector(sides_[agent], out); }
void MatchEnv::WriteMinimap(int agent, std::uint8_t* out) const { sampler_.WriteMinimap(sides_[agent], out); }
void MatchEnv::WriteNamed(int agent, NamedObservation& out) const { sampler_.WriteNamed(sides_[agent], out); }

void MatchEnv::WritePixels(std::uint8_t* out) {
  if (!engine_ || !engine_->scene()) throw std::logic_error("pixels: call reset() first");
  engine::Engine::Scope scope(*engine_);
  std::lock_guard<std::mutex> lock(g_drawing);
  // Made at the first request in an episode, so an environment that is never asked for pixels
  // needs nothing to draw with.
  if (!view_) {
    std::string why;
    view_ = engine::OffscreenView::Create(&engine_->assets(), config_.pixelWidth, config_.pixelHeight, &why);
    if (!view_) throw std::runtime_error("observation \"pixels\": nothing can be drawn here: " + why);
  }
  view_->Draw(*engine_->scene(), engine::Camera::main(), sinceDrawn_, true);
  sinceDrawn_ = 0.0f;
  const std::vector<std::uint8_t> rgba = view_->Pixels();
  const std::size_t n = static_cast<std::size_t>(config_.pixelWidth) * static_cast<std::size_t>(config_.pixelHeight);
  // Drops the alpha byte: pixel 2 goes from bytes 8 to 10 of rgba to bytes 6 to 8 of out. If the
  // picture is shorter than expected, the copy stops there and the rest of out stays untouched.
  for (std::size_t i = 0; i < n && 4 * i + 2 < rgba.size(); ++i) {
    out[3 * i] = rgba[4 * i];
    out[3 * i + 1] = rgba[4 * i + 1];
    out[3 * i + 2] = rgba[4 * i + 2];
  }
}

std::array<int, 2> MatchEnv::score() const {
  if (!engine_) return {0, 0};
  // The scores are statics of the game rather than members here, so this engine is made current
  // before they are read.
  engine::Engine::Scope scope(*engine_);
  return {football::BallController::ScoreA, football::BallController::ScoreB};
}

double MatchEnv::gameSeconds() const { return engine_ ? engine_->timeState().time : 0.0; }
long MatchEnv::frames() const { return engine_ ? engine_->timeState().frameCount : 0; }

std::string MatchEnv::outcome() const {
  const football::DrillRules* d = drill_.get();
  return d && d->ended() ? std::string(engine::EnumName(d->outcome())) : std::string();
}

std::string MatchEnv::PositionHash() const {
  // Empty when no episode stands, so it can be called before the first Reset.
  return engine_ && engine_->scene() ? engine::HashText(engine::BodyPoseHash(*engine_->scene())) : "";
}

}  // namespace agentenv
