// The players' animator controller asset, played by a real Animator in a
// running engine: moves, their events through the relay, speeds and turns.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/register_game.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_requirements.h"
#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/register.h"
#include "player/player_animator_events.h"
#include "player/player_controller.h"

using namespace football;
using engine::Animator;
using engine::Vec3;

namespace {

// One step for the whole file: Run advances the engine by it, and the damped SetFloat calls pass
// it on, so the damping sees the same time as the frames.
constexpr float kDt = 1.0f / 60.0f;
const char* kControllerPath = "animation/player.controller.json";

// Heading in degrees, measured from +z towards +x: a forward of (1, 0, 0) gives 90. The result
// lies in -180..180 and jumps at the ends, so differences have to be wrapped before they are
// compared.
float Yaw(const engine::Transform& t) {
  Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * engine::math::kRad2Deg;
}

// Each test sets parameters or triggers on `anim`, steps the engine with Run, then reads the
// state, the movement and `heard`, the log that the listeners fill in the order the events arrive.
class PlayerAnimatorAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    engine::InstallAnimation(eng);
    // A bare object: nothing takes the root motion over, so the animator moves it.
    player = eng.NewScene().CreateGameObject("Player");
    events = player->AddComponent<PlayerAnimatorEvents>();
    anim = player->AddComponent<Animator>();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use `anim` without
    // asking whether the controller loaded.
    ASSERT_TRUE(anim->SetController(kControllerPath));
    Listen(events->OnPassStart, "PassStart");
    Listen(events->OnPassOk, "PassOk");
    Listen(events->OnPassFinish, "PassFinish");
    Listen(events->OnKickStart, "KickStart");
    Listen(events->OnKickOk, "KickOk");
    Listen(events->OnKickFinish, "KickFinish");
    Listen(events->OnChangeDirStart, "ChangeDirStart");
    Listen(events->OnChangeDirOk, "ChangeDirOk");
    Listen(events->OnChangeDirFinish, "ChangeDirFinish");
    Listen(events->OnTurnStart, "TurnStart");
    Listen(events->OnTurnOk, "TurnOk");
    Listen(events->OnTurnFinish, "TurnFinish");
    Listen(events->OnEnttryStart, "EntryStart");
    Listen(events->OnEnttryFinish, "EntryFinish");
    Listen(events->OnStumblesStart, "StumbleStart");
    Listen(events->OnStumblesFinish, "StumbleFinish");
    Listen(events->OnTrackingStart, "TrackStart");
    Listen(events->OnTrackingOk, "TrackOk");
    Listen(events->OnTrackingFinish, "TrackFinish");
    Listen(events->OnTripingStart, "TripStart");
    Listen(events->OnTripingFinish, "TripFinish");
    Listen(events->OnOnStandingupFinish, "Standup");
    // The hand attack's events carry a string, so they need the other delegate type. All three log
    // the same text for one side: a full attack shows up as three equal entries, not as start, ok
    // and finish.
    for (auto* e : {&events->OnHandingAttackStart, &events->OnHandingAttackOk, &events->OnHandingAttackFinish})
      *e += PlayerAnimatorEvents::EvntAnimatorArgsStr::Make(
          &heard, e, [this](const std::string& side) { heard.push_back("Hand:" + side); });
  }
  void Listen(AnimatorEvent<void()>& e, const std::string& name) {
    // `name` is captured by value because the argument is a temporary that is gone once SetUp
    // moves on, long before the event is raised.
    e += PlayerAnimatorEvents::EvntAnimatorArgs::Make(&heard, &e, [this, name] { heard.push_back(name); });
  }
  // Steps `seconds` of frames; `each` runs before every frame, as the
  // locomotion writes its parameters in Update.
  void Run(float seconds, const std::function<void()>& each = {}) {
    // The added half rounds to the nearest frame: 0.2 s gives 12 frames and 0.5 s gives 30. Plain
    // truncation could lose a frame when the float quotient falls just below a whole number.
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) {
      // The default argument is an empty std::function, and calling that would throw.
      if (each) each();
      eng.Frame(kDt);
    }
  }
  std::string State(int layer = 0) const { return std::string(anim->GetCurrentAnimatorStateInfo(layer).fullPath); }
  Vec3 Position() const { return player->transform().position(); }

  engine::Engine eng{engine::EngineConfig{FOOTBALL_ASSET_DIR}};
  engine::GameObject* player = nullptr;
  PlayerAnimatorEvents* events = nullptr;
  Animator* anim = nullptr;
  std::vector<std::string> heard;
};

}  // namespace

TEST_F(PlayerAnimatorAssetTest, ItHasWhatThePlayerNamesAndCallsOnlyTheRelaysEntryPoints) {
  // The check compares the controller with what the object's components name. The fixture's object
  // has no PlayerController, so without this line its parameters and states would not be asked
  // for.
  player->AddComponent<PlayerController>();
  EXPECT_TRUE(engine::AnimatorRequirements::Check(*anim->runtimeController(), *player).empty());
  const auto& layers = anim->runtimeController()->layers();
  std::set<std::string> called;
  for (const auto& layer : layers)
    for (const auto& s : layer.states)
      for (const auto& leaf : s.motion.leaves) {
        // This local hides the fixture's `events`; here it is the clip's own list.
        const auto& events = leaf.clip->events();
        for (const auto& e : events) called.insert(e.function);
        // A move's events all come before the exit time that ends it.
        for (const auto& t : s.transitions) {
          // back() stands for the latest event, which holds as long as a clip lists its events in
          // time order. The emptiness test comes first because back() on an empty list is
          // undefined.
          if (t.hasExitTime && !events.empty()) {
            EXPECT_LE(events.back().time, t.exitTime) << s.fullPath;
          }
        }
      }
  std::set<std::string> relay;
  for (const auto& [name, fn] : engine::TypeRegistry::Get().FindComponent("PlayerAnimatorEvents")->messages)
    relay.insert(name);
  // Comparing whole sets catches both mistakes: a clip that calls a function the relay does not
  // register, and a registered entry point that no clip raises.
  EXPECT_EQ(called, relay) << "every entry point is raised by some clip, and no other";
  for (const char* move : {"ShortPass", "LongKick"}) {
    float len = layers[0].states[layers[0].FindState(move)].motion.leaves.at(0).clip->length;
    EXPECT_GE(len, 0.6f) << move;
    EXPECT_LE(len, 1.0f) << move;
  }
  // Layers count from 0, so the last one is layer 4, where the hold is looked up.
  EXPECT_EQ(anim->layerCount(), 5);
}

TEST_F(PlayerAnimatorAssetTest, ARunAtFullDriveCoversSeveralMetresASecondAndIdleStandsStill) {
  Run(1.0f);
  EXPECT_EQ(State(), "Idle");
  EXPECT_FLOAT_EQ(engine::math::Length(Position()), 0.0f);
  int speed = Animator::StringToHash("Speed");
  // A damped SetFloat moves the value only part of the way per call, so it has to be repeated
  // before every frame to reach its target.
  Run(2.0f, [&] { anim->SetFloat(speed, 1.0f, 0.1f, kDt); });
  EXPECT_EQ(State(), "WalkRun");
  // Two seconds at the full 6 m/s would be 12 m; the bound of 10 leaves room for the damped start.
  EXPECT_GT(Position().z, 10.0f);
  EXPECT_NEAR(anim->velocity().z, 6.0f, 0.05f);
  EXPECT_NEAR(Position().x, 0.0f, 1e-3f);
  Run(1.0f, [&] { anim->SetFloat(speed, 0.0f, 0.1f, kDt); });
  EXPECT_EQ(State(), "Idle");
  // Exactly zero is expected although the damped Speed only approaches zero: once back in Idle,
  // the player must not creep.
  EXPECT_FLOAT_EQ(anim->velocity().z, 0.0f);
}

TEST_F(PlayerAnimatorAssetTest, AShortPassFromIdlePlaysThePassAndRaisesStartOkFinishInOrder) {
  Run(0.2f);
  anim->SetTrigger("ShortPass");
  // Times are noted at the first frame seen inside the move and the first seen after it, so the
  // length is good to about a frame. If the pass never starts, both stay at -1 and the difference
  // of 0 fails the lower bound.
  float start = -1.0f, end = -1.0f, t = 0.0f;
  Run(2.0f, [&] {
    t += kDt;
    bool in = anim->GetCurrentAnimatorStateInfo(0).IsName("ShortPass");
    if (in && start < 0.0f) start = t;
    if (!in && start >= 0.0f && end < 0.0f) end = t;
  });
  EXPECT_EQ(heard, (std::vector<std::string>{"PassStart", "PassOk", "PassFinish"}));
  EXPECT_FALSE(anim->GetTrigger("ShortPass")) << "consumed by the pass";
  EXPECT_EQ(State(), "Idle");
  EXPECT_GE(end - start, 0.6f);
  EXPECT_LE(end - start, 1.0f);
  // The passer steps into the pass a little.
  EXPECT_GT(Position().z, 0.1f);
  EXPECT_LT(Position().z, 1.0f);
}

TEST_F(PlayerAnimatorAssetTest, ATrippedPlayerLiesUntilTheTripIsResetThenStandsUp) {
  anim->SetBool("Trip", true);
  Run(0.5f);
  // A prefix test, since any state inside the Trip machine will do this early in the fall.
  EXPECT_TRUE(State().rfind("Trip.", 0) == 0) << State();
  Run(4.0f);
  EXPECT_EQ(State(), "Trip.Lay");
  // After 4.5 s on the ground TripFinish is still missing: it may come only after the bool is
  // reset.
  EXPECT_EQ(heard, std::vector<std::string>{"TripStart"});
  anim->SetBool("Trip", false);
  Run(0.4f);
  EXPECT_EQ(State(), "Trip.Stand");
  Run(1.5f);
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(heard, (std::vector<std::string>{"TripStart", "TripFinish", "Standup"}));
}

TEST_F(PlayerAnimatorAssetTest, ASprintIsFasterAndSharpTurnsTurnOnTheSpotOrPlantAndTurn) {
  anim->SetBool("Locomotion", true);
  // Speed stays at 10 to the end of the test, which is why leaving Locomotion leads to WalkRun and
  // not to Idle.
  anim->SetFloat("Speed", 10.0f);  // a full stick in the sprint
  Run(1.0f);
  EXPECT_EQ(State(), "Locomotion.Sprint");
  EXPECT_NEAR(anim->velocity().z, 8.0f, 0.05f);

  float before = Yaw(player->transform());
  anim->SetFloat("Direction", -170.0f);  // the stick pulled back, to the left
  Run(1.0f, [&] {
    // The request is withdrawn as soon as the turn plays, so that it cannot ask for a second one.
    // The full 170 degrees are still expected, so the turn may not depend on the parameter staying
    // set.
    if (anim->GetCurrentAnimatorStateInfo(0).IsName("TurnOnSpot")) anim->SetFloat("Direction", 0.0f);
  });
  EXPECT_EQ(State(), "Locomotion.Sprint");
  // remainder brings the difference into -180..180. A turn from 170 to -150, for example, is -320
  // by plain subtraction but 40 after wrapping.
  float turned = std::remainder(Yaw(player->transform()) - before, 360.0f);
  EXPECT_NEAR(turned, -170.0f, 1.0f) << "as far as the stick asked";
  EXPECT_EQ(heard, (std::vector<std::string>{"TurnStart", "TurnOk", "TurnFinish"}));

  heard.clear();
  before = Yaw(player->transform());
  // A smaller angle than before takes the other route: 105 plays PlantNTurnRight and raises the
  // ChangeDir events, where -170 played TurnOnSpot and raised the Turn events.
  anim->SetFloat("Direction", 105.0f);
  Run(1.0f, [&] {
    if (anim->GetCurrentAnimatorStateInfo(0).IsName("PlantNTurnRight")) anim->SetFloat("Direction", 0.0f);
  });
  EXPECT_NEAR(std::remainder(Yaw(player->transform()) - before, 360.0f), 105.0f, 1.0f);
  EXPECT_EQ(heard, (std::vector<std::string>{"ChangeDirStart", "ChangeDirOk", "ChangeDirFinish"}));

  anim->SetBool("Locomotion", false);
  Run(0.5f);
  EXPECT_EQ(State(), "WalkRun");
}

TEST_F(PlayerAnimatorAssetTest, StrafingMovesSidewaysAndBackAtAboutThreeMetresASecond) {
  anim->SetBool("Strafe", true);
  anim->SetFloat("Speed", -1.0f);
  anim->SetFloat("Direction", 1.0f);
  Run(1.0f);
  EXPECT_EQ(State(), "Strafe");
  Vec3 v = anim->velocity();
  // The 3 m/s is the length of the diagonal. Split evenly it is about 2.1 on each axis, so the
  // bounds of 1.5 below check that both axes take part, to the right and backwards.
  EXPECT_NEAR(engine::math::Length(v), 3.0f, 0.01f);
  EXPECT_GT(v.x, 1.5f);
  EXPECT_LT(v.z, -1.5f);
  EXPECT_NEAR(Yaw(player->transform()), 0.0f, 1e-3f) << "the facing is left to the controller";
}

TEST_F(PlayerAnimatorAssetTest, TheSlideKickTackleHandAttackStumbleAndHoldPlayOnTheirLayers) {
  const struct {
    const char* trigger;
    int layer;
    const char* state;
    std::vector<std::string> events;
  } moves[] = {
      {"ActionTwo", 0, "Track", {"TrackStart", "TrackOk", "TrackFinish"}},
      {"LongKick", 0, "LongKick", {"KickStart", "KickOk", "KickFinish"}},
      {"Entry", 1, "Entry", {"EntryStart", "EntryFinish"}},
      {"ActionOne", 1, "HandAttack", {"Hand:Right", "Hand:Right", "Hand:Right"}},
      {"Stumble", 2, "Stumble", {"StumbleStart", "StumbleFinish"}},
  };
  // The moves share one running animator, so each has to come back to its resting state before the
  // next trigger is set. The log is cleared so that a move answers for its own events only.
  for (const auto& m : moves) {
    heard.clear();
    anim->SetTrigger(m.trigger);
    Run(0.2f);
    EXPECT_EQ(State(m.layer), m.state) << m.trigger;
    Run(2.0f);
    EXPECT_EQ(heard, m.events) << m.trigger;
    // The base layer rests in Idle, the layers above it in Empty.
    EXPECT_EQ(State(m.layer), m.layer == 0 ? "Idle" : "Empty") << m.trigger;
  }
  // A bool, not a trigger: the hold has to last the whole 3 s and end only when it is cleared.
  anim->SetBool("HoldTug", true);
  Run(3.0f);
  EXPECT_EQ(State(4), "HoldTug");
  anim->SetBool("HoldTug", false);
  Run(0.5f);
  EXPECT_EQ(State(4), "Empty");
}

TEST(PlayerAnimatorLoadTest, APlayerAnimatorWhoseControllerLacksWhatThePlayerNamesIsRefused) {
  RegisterGameTypes();
  // The process id keeps test runs going on at the same time out of each other's folder.
  auto root = std::filesystem::temp_directory_path() / ("player_animator_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "scenes");
  std::filesystem::copy(std::filesystem::path(FOOTBALL_ASSET_DIR) / "animation", root / "animation",
                        std::filesystem::copy_options::recursive);
  // A controller that knows nothing of football.
  std::ofstream(root / "animation/lacking.json") << R"({"type": "AnimatorController",
      "parameters": [{"name": "Speed", "type": "float"}, {"name": "Trip", "type": "trigger"}],
      "layers": [{"states": [{"name": "Idle"}, {"machine": "Trip", "states": [{"name": "Trip"}]}]}]})";
  const char* scene = R"({"name": "S", "objects": [{"name": "P", "components": [
      {"type": "PlayerController"}, {"type": "PlayerAnimatorEvents"},
      {"type": "Animator", "controller": "%s"}]}]})";
  for (const char* c : {kControllerPath, "animation/lacking.json"}) {
    std::string text = scene;
    // Swaps the two characters of the placeholder for the controller's path, so the two scenes
    // differ in nothing else.
    text.replace(text.find("%s"), 2, c);
    // Comparing pointers is enough here, since the loop's list holds kControllerPath itself. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // engine reads it.
    std::ofstream(root / "scenes" / (std::string(c == kControllerPath ? "real" : "lacking") + ".json")) << text;
  }
  engine::Engine e({root.string(), "", 1});
  // The control case: the same scene loads with the real controller, so the refusal below is down
  // to the controller alone.
  EXPECT_NO_THROW(e.LoadScene("real"));
  try {
    e.LoadScene("lacking");
    ADD_FAILURE() << "loaded";
  } catch (const engine::LoadError& err) {
    std::string msg = err.what();
    // One error has to report every mismatch together: a missing parameter, one of the wrong type,
    // a missing state and a missing layer.
    EXPECT_NE(msg.find("scenes/lacking.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find("no parameter \"AngularSpeed\" (a float), which PlayerController uses"), std::string::npos)
        << msg;
    EXPECT_NE(msg.find("parameter \"Trip\" is a trigger, but PlayerController uses it as a bool"), std::string::npos)
        << msg;
    EXPECT_NE(msg.find("no state \"Trip.Lay\" on layer 0"), std::string::npos) << msg;
    EXPECT_NE(msg.find("no layer 4 for state \"HoldTug\""), std::string::npos) << msg;
    EXPECT_EQ(msg.find("\"Trip.Trip\""), std::string::npos) << "it has that one: " << msg;
  }
  std::filesystem::remove_all(root);
}

TEST(PlayerAnimatorLoadTest, ThePlayerTemplateWithTheRelayAndThePlayersAnimatorLoadsAndPlays) {
  RegisterGameTypes();
  auto dir = std::filesystem::temp_directory_path() / ("player_template_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto scene = dir / "scene.json";
  std::ofstream(scene) << R"({"name": "S", "layers": ["SoccerPlayer"], "objects": [
      {"template": "templates/Player.json", "name": "P1", "components": [
        {"type": "PlayerAnimatorEvents"}, {"type": "Animator", "controller": "animation/player.controller.json"}]}]})";
  engine::Engine e{engine::EngineConfig{FOOTBALL_ASSET_DIR}};  // the game's own asset folder
  engine::InstallAnimation(e);
  engine::Scene& s = e.LoadSceneFromPath(scene.string());
  // The scene is already built and its assets come from the game's folder, so the temporary file
  // can go before the match runs.
  std::filesystem::remove_all(dir);
  auto* a = s.Find("P1")->GetComponent<Animator>();
  ASSERT_TRUE(a && a->hasController());
  int pass = 0;
  s.Find("P1")->GetComponent<PlayerAnimatorEvents>()->OnPassOk +=
      PlayerAnimatorEvents::EvntAnimatorArgs::Make(&pass, &pass, [&pass] { ++pass; });
  a->SetTrigger("ShortPass");
  // Long enough for the whole pass, which lasts at most a second, so a second PassOk from the same
  // trigger would be counted too.
  e.RunFor(1.5f, kDt);
  EXPECT_EQ(pass, 1);
}
