#pragma once
// Shared set-up of game tests: an engine on the test data folder (or the
// game's own assets) with every game type registered.
#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ai/ai_controller.h"
#include "ball/ball_controller.h"
#include "control/input_names.h"
#include "control/manual_controller.h"
#include "control/multi_selection.h"
#include "game/register_game.h"
#include "match/formation_shift.h"
#include "match/game_manager.h"
#include "match/kick_off_spread.h"
#include "platform/assets/field_edit.h"
#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/register.h"
#include "platform/render/camera.h"
#include "player/player_controller.h"
#include "player/player_controller_extensions.h"
#include "ui/camera_controller.h"

namespace football::test {

// `dataDir` empty: stored settings live in memory only.
inline std::unique_ptr<engine::Engine> MakeEngine(const std::string& root = FOOTBALL_TEST_DATA,
                                                  const std::string& dataDir = "") {
  RegisterGameTypes();
  auto e = std::make_unique<engine::Engine>(engine::EngineConfig{root, dataDir, 1});
  engine::InstallSceneSystems(*e);
  return e;
}

inline std::unique_ptr<engine::Engine> MakeGameEngine() { return MakeEngine(FOOTBALL_ASSET_DIR); }

// The game's input map on no device: tests press keys through the returned
// system's state (they count from the next frame).
inline engine::InputSystem& InstallInput(engine::Engine& e) {
  const auto& names = RequiredInputNames();
  auto map = engine::InputMap::Load(e.assets(), "input/input_map.json", {names.buttons, names.axes});
  auto sys = std::make_unique<engine::InputSystem>(std::move(map));
  engine::InputSystem& ref = *sys;
  e.AddSystem(std::move(sys));
  return ref;
}

// The match camera follows the ball down the pitch (+x). Tests that read the
// stick or the picture against a camera standing still put it back where the
// match's first camera stood: over the south touchline, looking north (+z).
inline void HoldCameraLookingNorth() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  if (auto* follow = cam->GetComponent<CameraController>()) follow->setEnabled(false);
  cam->transform().setPosition(engine::Vec3(0.0f, 34.0f, -58.0f));
  cam->transform().setEulerAngles(engine::Vec3(30.0f, 0.0f, 0.0f));
}

// Collects engine error lines while alive.
class LogCapture {
 public:
  LogCapture() {
    old_ = engine::log::SetSink([this](engine::log::Level l, const std::string& m) {
      if (l == engine::log::Level::Error) errors += m + "\n";
    });
  }
  ~LogCapture() { engine::log::SetSink(std::move(old_)); }
  std::string errors;

 private:
  engine::log::Sink old_;
};

}  // namespace football::test

namespace football::test {

// A running scene on the game's assets, with the game's input map on no
// device (keys are pressed through `input->state()`).
struct RunningScene {
  RunningScene() = default;
  // With stored settings in `dataDir`.
  explicit RunningScene(const std::string& dataDir) : eng(MakeEngine(FOOTBALL_ASSET_DIR, dataDir)) {}

  std::unique_ptr<engine::Engine> eng = MakeGameEngine();
  engine::InputSystem* input = &InstallInput(*eng);
  engine::Scene* scene = nullptr;

  template <class T = engine::GameObject>
  T* Get(const char* name) const {
    engine::GameObject* g = scene->Find(name);
    if constexpr (std::is_same_v<T, engine::GameObject>)
      return g;
    else
      return g ? g->GetComponent<T>() : nullptr;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      for (PlayerController* p : scene->FindObjectsOfType<PlayerController>())
        if (Still(p)) p->SetManual();
      eng->Frame(1.0f / 60.0f);
    }
  }
  void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }
  // Puts a player in place, facing a point, his body simulated (a move the
  // computer started may have left it kinematic). Queries see the poses of
  // the last step: he is taken in at once, as the next step would.
  static void Place(PlayerController* p, const engine::Vec3& at, const engine::Vec3& lookAt) {
    p->UnsetKinematic();
    p->transform().setPosition(at);
    p->transform().LookAt(engine::Vec3(lookAt.x, at.y, lookAt.z));
    engine::Physics::SyncTransforms();
  }
  // A player that only the test drives: his controllers go, so that the
  // computer neither runs him about nor passes to him as a mate.
  PlayerController* Puppet(const char* name) const {
    auto* p = Get<PlayerController>(name);
    scene->Destroy(p->GetComponent<AIController>());
    scene->Destroy(p->GetComponent<ManualController>());
    scene->ProcessDestroyed();
    return p;
  }
  // Hands the ball to a player at once, whoever had it.
  static void Give(PlayerController* p) {
    BallController::instance->timeToSetOwner = 1.0f;
    BallController::SetOwner(p);
  }
  // From now on the players of `teams` stand where a test puts them: their
  // teams are human and nobody drives them (the computer would run them
  // about), but for those in `computer`, which the computer drives while they
  // are not selected. The other team goes back to the computer.
  void KeepPlayersStill(std::vector<PlayerController*> computer = {},
                        std::vector<CampTeam> teams = {CampTeam::Team_A, CampTeam::Team_B}) {
    GameManager& gm = *GameManager::instance;
    auto human = [&](CampTeam t) { return std::find(teams.begin(), teams.end(), t) != teams.end(); };
    gm.teamRecord1().inputType =
        human(gm.teamRecord1().team) ? ControllerInputType::Controller1 : ControllerInputType::ControllerCPU;
    gm.teamRecord2().inputType =
        human(gm.teamRecord2().team) ? ControllerInputType::Controller2 : ControllerInputType::ControllerCPU;
    // Every still player runs the person's controller: handing the selection
    // over by itself would set them going, so those teams select by hand.
    for (auto* record : {&gm.teamRecord1(), &gm.teamRecord2()})
      if (human(record->team)) record->selectionMode = GameOptionMode::manual;
    stillTeams_ = std::move(teams);
    free_ = std::move(computer);
  }

 private:
  bool Still(PlayerController* p) const {
    const CampTeam team = PlayerControllerExtensions::GetCampTeam(p);
    return std::find(stillTeams_.begin(), stillTeams_.end(), team) != stillTeams_.end() &&
           std::find(free_.begin(), free_.end(), p) == free_.end();
  }
  std::vector<CampTeam> stillTeams_;
  std::vector<PlayerController*> free_;
};

// The small pitch of tests/data/scenes/small_pitch.json: two players a side.
struct SmallPitch : RunningScene {
  SmallPitch() { scene = &eng->LoadSceneFromPath(FOOTBALL_TEST_DATA "/scenes/small_pitch.json"); }

  // A1 without those `leave` names (they leave the pitch), selected by hand, standing still and facing +z (the way the
  // camera looks: up on the stick), whatever the computer did with him before.
  PlayerController* A1Alone(std::initializer_list<const char*> leave) {
    Seconds(0.6f);
    auto* player = Get<PlayerController>("A_1");
    for (const char* other : leave) Get(other)->SetActive(false);
    GameManager::instance->teamRecord1().selectionMode = GameOptionMode::manual;
    GameManager::instance->teamRecord1().MultSelection()->SelectPlayer(player);
    Step(2);
    player->transform().setRotation(engine::math::Euler(0, 0, 0));
    player->Body()->setVelocity(engine::Vec3(0.0f));
    Seconds(0.5f);
    return player;
  }
};

// Players of a scene not yet started stay exactly on their marks: no spread
// of the kick-off places (for tests of the authored layout itself).
inline void KeepKickOffMarks(engine::Scene& s) {
  for (KickOffSpread* k : s.FindObjectsOfType<KickOffSpread>()) k->radius = k->turnDegrees = 0.0f;
}

// The match scene as shipped.
struct MatchPitch : RunningScene {
  MatchPitch() { scene = &eng->LoadScene("MathController"); }
};

// The computer's first rules only, on a scene that switches the added ones
// on: every AIController's added rules back at their defaults (which leave
// the first rules as they are) and its candidates' reach at its own default,
// no keeper's behaviour, the field spots on their markers, a kicker who may
// take his own ball back. For the tests of those first rules on the shipped
// match scene (the added rules have tests of their own).
inline void UseFirstRules(engine::Scene& s) {
  for (AIController* ai : s.FindObjectsOfType<AIController>(true)) {
    ai->rules = AIRules{};
    ai->goalkeeper = false;
    ai->distanceToPass = AIController().distanceToPass;
  }
  for (FormationShift* shift : s.FindObjectsOfType<FormationShift>(true)) shift->setEnabled(false);
  for (BallController* ball : s.FindObjectsOfType<BallController>(true)) ball->senderRetakeDelay = 0.0f;
}

// Sets a component's field as a scene file writes it (through the field's
// own reader, as the inspector does); false when refused.
inline bool SetField(engine::Engine& e, engine::Component& c, const char* field, const engine::Json& value) {
  const engine::ComponentType* type = engine::TypeRegistry::Get().ComponentOf(typeid(c));
  const engine::FieldInfo* f = type ? type->FindField(field) : nullptr;
  std::string why;
  return f && engine::EditField(e.assets(), c, *f, value, &why);
}

// The match scene, computer against computer unless a test says otherwise.
struct MatchScene : MatchPitch {
  MatchScene() {
    GameManager::instance->teamRecord1().inputType = ControllerInputType::ControllerCPU;
    GameManager::instance->teamRecord2().inputType = ControllerInputType::ControllerCPU;
  }
  PlayerController* P(const char* name) const { return Get<PlayerController>(name); }
};

// The match scene, computer against computer, on the computer's first rules.
struct FirstRulesMatchScene : MatchScene {
  FirstRulesMatchScene() { UseFirstRules(*scene); }
};

}  // namespace football::test
