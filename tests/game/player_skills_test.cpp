// Players' skill records cloned from the authored profiles: independence of
// the copies, the accessors, the per-frame step, and the refusal of players
// whose profile is missing or incomplete.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/register_game.h"
#include "game_test_support.h"
#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "player/player_controller.h"
#include "skills/player_attributes.h"
#include "skills/player_habilities.h"
#include "skills/player_profile.h"
#include "skills/player_skills.h"
#include "skills/player_skills_extensions.h"

using namespace football;
namespace fs = std::filesystem;

namespace {

using X = PlayerSkillsExtensions;

// A temporary asset folder holding a copy of the game's skill assets, plus
// the scenes and odd assets each test writes.
class PlayerSkillsTest : public ::testing::Test {
 protected:
  // Builds the folder afresh for every test. The skill assets are copied so that tests can add
  // faulty profiles beside the real ones without touching the game's own folder.
  void SetUp() override {
    RegisterGameTypes();
    // Process id and test name together keep parallel runs, and the tests of one run, apart.
    root = fs::temp_directory_path() / ("player_skills_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left this folder behind, and the plain recursive copy
    // below fails on files that already exist.
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates");
    fs::copy(fs::path(FOOTBALL_ASSET_DIR) / "skills", root / "skills", fs::copy_options::recursive);
    // The template names no profile on purpose: a scene has to supply `perfil` through "set", and
    // an instance that does not is one of the refused cases.
    Write("templates/player.json", R"({"name": "Player", "components": [
        {"type": "PlayerController"}, {"type": "PlayerSkills"}]})");
  }
  void TearDown() override { fs::remove_all(root); }

  // Replaces a file that is already there, which lets the refusal cases reuse scenes/s.json. The
  // stream is a temporary, so the text is on disk when the call returns.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

  // Gives the text of the load error, or an empty string if the scene loaded. In the refusal cases
  // an empty string contains none of the expected pieces, so an unexpected success fails there.
  // Other exceptions pass through and fail the test.
  std::string LoadErrorOf(engine::Engine& e, const std::string& scene) {
    try {
      e.LoadScene(scene);
    } catch (const engine::LoadError& err) {
      return err.what();
    }
    return "";
  }

  // Null both for an object that is not in the scene and for one without a PlayerController;
  // callers assert on it before use.
  static PlayerController* Player(engine::Scene& s, const std::string& name) {
    engine::GameObject* g = s.Find(name);
    return g ? g->GetComponent<PlayerController>() : nullptr;
  }

  fs::path root;
};

TEST_F(PlayerSkillsTest, EveryAuthoredSkillAssetLoads) {
  // Reads the game's real assets, not the temporary copy, so a broken file in the shipped folders
  // fails here by name.
  engine::AssetDatabase db((fs::path(FOOTBALL_ASSET_DIR)).string());
  int profiles = 0;
  for (const char* folder : {"skills/abilities", "skills/classes", "skills/profiles"})
    for (const auto& f : fs::directory_iterator(fs::path(FOOTBALL_ASSET_DIR) / folder)) {
      std::string rel = std::string(folder) + "/" + f.path().filename().string();
      SCOPED_TRACE(rel);
      std::shared_ptr<engine::DataAsset> a;
      ASSERT_NO_THROW(a = db.LoadAny(rel));
      // Abilities and classes only have to load. Profiles are picked out by their type, not their
      // folder, and also have their references checked.
      if (auto* p = dynamic_cast<PlayerProfile*>(a.get())) {
        ++profiles;
        EXPECT_EQ(p->MissingAbilities(), "");
        EXPECT_NE(p->playerClass, nullptr);
        for (const auto* ab : {p->stamina.get(), p->basicKick.get(), p->basicPass.get(), p->basicActionOne.get(),
                               p->basicActionTwo.get()}) {
          EXPECT_NE(ab->icon_withBall, nullptr);
          EXPECT_NE(ab->icon_withOutBall, nullptr);
        }
      }
    }
  // Guards against an empty pass: with no profiles found, the checks inside the loop would never
  // have run.
  EXPECT_GE(profiles, 4);
}

TEST_F(PlayerSkillsTest, EveryPlayerOfTheMatchSceneCarriesItsSkills) {
  auto e = test::MakeGameEngine();
  engine::Scene& s = e->LoadScene("MathController");
  auto players = s.FindObjectsOfType<PlayerController>();
  // Two teams of eleven. The count comes first because a scene without players would satisfy the
  // loop below without testing anything.
  ASSERT_EQ(players.size(), 22u);
  for (PlayerController* p : players) {
    SkillVar* stamina = X::GetSkill_Stamina(p);
    ASSERT_NE(stamina, nullptr) << p->gameObject()->name();
    EXPECT_NE(stamina->ability.get(), nullptr) << p->gameObject()->name();
    EXPECT_NE(X::GetSkill_BasicActionTwo(p)->ability.get(), nullptr) << p->gameObject()->name();
  }
}

TEST_F(PlayerSkillsTest, PlayersGetTheirOwnLiveRecordsFromTheirProfile) {
  // Kick and pass of this profile name the same ability asset.
  Write("skills/profiles/same_kick_pass.json", R"({"type": "PlayerProfile",
      "stamina": "skills/abilities/stamina.json", "basicKick": "skills/abilities/pass.json",
      "basicPass": "skills/abilities/pass.json", "basicActionOne": "skills/abilities/hold.json",
      "basicActionTwo": "skills/abilities/slide.json"})");
  // A1 and A2 share one profile through the template. B1 is written out in full and also carries
  // the two older-style components whose values are checked at the end.
  Write("scenes/s.json", R"({"objects": [
      {"template": "templates/player.json", "name": "A1",
       "set": {"PlayerSkills": {"perfil": "skills/profiles/forward.json"}}},
      {"template": "templates/player.json", "name": "A2",
       "set": {"PlayerSkills": {"perfil": "skills/profiles/forward.json"}}},
      {"name": "B1", "components": [{"type": "PlayerController"},
        {"type": "PlayerSkills", "perfil": "skills/profiles/same_kick_pass.json"},
        {"type": "PlayerHabilities", "BasicKick": "skills/abilities/kick.json", "PassBall": "skills/abilities/pass.json"},
        {"type": "PlayerAttributes", "Stamina": {"currentValue": 50, "mode": "autoRegen", "regenDuration": 10}}]}
  ]})");
  engine::Engine e({root.string(), "", 1});
  engine::Scene& s = e.LoadScene("s");
  PlayerController* a1 = Player(s, "A1");
  PlayerController* a2 = Player(s, "A2");
  PlayerController* b1 = Player(s, "B1");
  ASSERT_TRUE(a1 && a2 && b1);
  const auto& forward = a1->GetComponent<PlayerSkills>()->profile();
  ASSERT_NE(forward, nullptr);
  // Compares addresses: both players must hold the very same profile object, which is what makes
  // the independence of their records below worth testing.
  EXPECT_EQ(forward.get(), a2->GetComponent<PlayerSkills>()->profile().get()) << "profiles are shared assets";

  // The clones carry the authored values and point back at their ability.
  SkillVar* stamina = X::GetSkill_Stamina(a1);
  ASSERT_NE(stamina, nullptr);
  EXPECT_FLOAT_EQ(stamina->MaxValue(), 100);
  EXPECT_FLOAT_EQ(stamina->CurrentValue(), 100);
  EXPECT_FLOAT_EQ(stamina->CriticalValue, 0.25f);
  EXPECT_EQ(stamina->mode, SkillVarMode::autoRegen);
  // The clone keeps a reference to the ability it came from and does not copy it, so the icons can
  // be reached through the record.
  EXPECT_EQ(stamina->ability.get(), forward->stamina.get());
  EXPECT_EQ(X::GetSkill_BasicActionTwo(a1)->ability.get(), forward->basicActionTwo.get());
  EXPECT_EQ(stamina->ability->icon_withBall->path(), "skills/icons/stamina_ball.png");

  // Same profile, independent records; the template never changes.
  X::GetSkill_BasicPass(a1)->TriggerCooldown();
  EXPECT_FALSE(X::GetSkill_BasicPass(a1)->IsReady());
  EXPECT_TRUE(X::GetSkill_BasicPass(a2)->IsReady());
  // The cooldown was started on A1's clone, so neither A2's clone nor the skill inside the shared
  // asset may show it.
  EXPECT_TRUE(forward->basicPass->skill.IsReady());

  // Two slots naming one asset are two records.
  SkillVar* kick = X::GetSkill_BasicKick(b1);
  SkillVar* pass = X::GetSkill_BasicPass(b1);
  // Different records with the same ability behind them, so records cannot be told apart, or
  // looked up, by their ability.
  EXPECT_NE(kick, pass);
  EXPECT_EQ(kick->ability.get(), pass->ability.get());
  kick->TriggerCooldown();
  EXPECT_FALSE(kick->IsReady());
  EXPECT_TRUE(pass->IsReady());

  // The accessor hands out the live record every time.
  SkillVar* two = X::GetSkill_BasicActionTwo(a2);
  // The same address twice means that no copy is handed out; a cooldown started through one
  // pointer is therefore seen by the next call.
  EXPECT_EQ(two, X::GetSkill_BasicActionTwo(a2));
  two->TriggerCooldown();
  EXPECT_FALSE(X::GetSkill_BasicActionTwo(a2)->IsReady());
  // A null player is allowed and gives a null record.
  EXPECT_EQ(X::GetSkill_BasicActionTwo(nullptr), nullptr);

  // Each frame advances every record: one second of draining takes a fifth
  // of the stamina, and the 0.75 s pass cooldown is over.
  stamina->mode = SkillVarMode::autoSubtract;
  // Sixty frames. The cooldowns of A1's pass and A2's slide were started before this, so both have
  // the same second to run down.
  e.RunFor(1.0f, 1.0f / 60.0f);
  EXPECT_NEAR(stamina->CurrentValue(), 80.0f, 0.5f);
  EXPECT_FLOAT_EQ(X::GetSkill_Stamina(a2)->CurrentValue(), 100.0f);
  EXPECT_TRUE(X::GetSkill_BasicPass(a1)->IsReady());
  EXPECT_FALSE(X::GetSkill_BasicActionTwo(a2)->IsReady()) << "the slide cools down for longer";
  // It started at 50 and gains 10 in the second, which matches a refill from 0 to 100 spread over
  // the regenDuration of 10.
  EXPECT_NEAR(b1->GetComponent<PlayerAttributes>()->Stamina.CurrentValue(), 60.0f, 0.5f);
  // The ability is named in two places, by B1's component and by the forward profile, and both
  // must resolve to one shared asset.
  EXPECT_EQ(b1->GetComponent<PlayerHabilities>()->PassBall.get(), forward->basicPass.get());
}

TEST_F(PlayerSkillsTest, APlayerWithoutACompleteProfileIsRefusedAndNothingRuns) {
  // Only basicActionTwo is left out, so the error has to name exactly that slot.
  Write("skills/profiles/incomplete.json", R"({"type": "PlayerProfile",
      "stamina": "skills/abilities/stamina.json", "basicKick": "skills/abilities/kick.json",
      "basicPass": "skills/abilities/pass.json", "basicActionOne": "skills/abilities/hold.json"})");
  // Here the slot is filled but its file does not exist. The failure starts two levels below the
  // scene, and the message has to show the whole chain from scene to profile to ability.
  Write("skills/profiles/broken.json", R"({"type": "PlayerProfile",
      "stamina": "skills/abilities/stamina.json", "basicKick": "skills/abilities/nope.json",
      "basicPass": "skills/abilities/pass.json", "basicActionOne": "skills/abilities/hold.json",
      "basicActionTwo": "skills/abilities/slide.json"})");
  // Both icons are given and just the "skill" block is absent, so the ability itself loads and the
  // fault shows only when a player needs a record cloned from it.
  Write("skills/abilities/no_template.json", R"({"type": "ActionAbility",
      "icon_withBall": "skills/icons/kick_ball.png", "icon_withOutBall": "skills/icons/kick.png"})");
  Write("skills/profiles/no_template.json", R"({"type": "PlayerProfile",
      "stamina": "skills/abilities/stamina.json", "basicKick": "skills/abilities/no_template.json",
      "basicPass": "skills/abilities/pass.json", "basicActionOne": "skills/abilities/hold.json",
      "basicActionTwo": "skills/abilities/slide.json"})");
  // A rating of 120 lies outside 0..100. The profile that uses this class has all its abilities,
  // so the class is the one thing wrong with it.
  Write("skills/classes/overrated.json", R"({"type": "PlayerClass", "classType": "warior", "kickPower": 120})");
  Write("skills/profiles/overrated.json", R"({"type": "PlayerProfile", "playerClass": "skills/classes/overrated.json",
      "stamina": "skills/abilities/stamina.json", "basicKick": "skills/abilities/kick.json",
      "basicPass": "skills/abilities/pass.json", "basicActionOne": "skills/abilities/hold.json",
      "basicActionTwo": "skills/abilities/slide.json"})");
  // A valid player placed ahead of the faulty one. It puts the tested object at index 1, hence
  // /objects/1 in the expected paths, and shows that one bad player refuses the good one too. The
  // trailing comma joins the two objects.
  const std::string ok = R"({"template": "templates/player.json", "name": "Fine",
       "set": {"PlayerSkills": {"perfil": "skills/profiles/defender.json"}}},)";
  struct Case {
    const char* what;
    std::string player;
    // Pieces that must all occur somewhere in the message, in any order; the text between them is
    // left free.
    std::vector<std::string> expect;
  } cases[] = {
      {"no profile on a template instance",
       R"({"template": "templates/player.json", "name": "Keeper"})",
       {"scenes/s.json: at /objects/1/", "player \"Keeper\" has no profile", "\"perfil\""}},
      {"a null profile",
       R"({"name": "Striker", "components": [{"type": "PlayerSkills", "perfil": null}]})",
       {"scenes/s.json: at /objects/1/components/0: player \"Striker\" has no profile"}},
      {"a profile missing an ability",
       R"({"name": "Team", "children": [{"name": "Back", "components": [
           {"type": "PlayerSkills", "perfil": "skills/profiles/incomplete.json"}]}]})",
       {"scenes/s.json: at /objects/1/children/0/components/0: player \"Team/Back\": profile "
        "\"skills/profiles/incomplete.json\" has no ability for basicActionTwo"}},
      {"a profile naming a missing ability file",
       R"({"name": "Wing", "components": [{"type": "PlayerSkills", "perfil": "skills/profiles/broken.json"}]})",
       {"scenes/s.json: at /objects/1/components/0/perfil: cannot load asset \"skills/profiles/broken.json\"",
        "skills/profiles/broken.json: at /basicKick: cannot load asset \"skills/abilities/nope.json\"",
        "skills/abilities/nope.json: cannot open file", "player \"Wing\" has no profile"}},
      {"an ability without its skill template",
       R"({"name": "Mid", "components": [{"type": "PlayerSkills", "perfil": "skills/profiles/no_template.json"}]})",
       {"scenes/s.json: at /objects/1/components/0: player \"Mid\": ability \"skills/abilities/no_template.json\" "
        "(basicKick of profile \"skills/profiles/no_template.json\") has no \"skill\" template"}},
      {"a class rating beyond 100",
       R"({"name": "Mid", "components": [{"type": "PlayerSkills", "perfil": "skills/profiles/overrated.json"}]})",
       {"skills/classes/overrated.json: at /kickPower: expected a value in 0..100, got 120"}},
      {"an ability where a profile belongs",
       R"({"name": "Mid", "components": [{"type": "PlayerSkills", "perfil": "skills/abilities/kick.json"}]})",
       {"asset \"skills/abilities/kick.json\" is not of the expected kind"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write("scenes/s.json", "{\"objects\": [" + ok + c.player + "]}");
    // A new engine for each case, so no asset or scene from an earlier case can influence the
    // next.
    engine::Engine e({root.string(), "", 1});
    std::string err = LoadErrorOf(e, "s");
    for (const auto& piece : c.expect) EXPECT_NE(err.find(piece), std::string::npos) << piece << "\nerror: " << err;
    // Checked after the error was caught: a failed load must not leave a half-built scene behind,
    // not even the valid first player.
    EXPECT_EQ(e.scene(), nullptr) << "nothing of a refused scene may run";
  }
}

}  // namespace
