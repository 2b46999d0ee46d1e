// The ability HUD's gauges and the two cameras, on the match scene.
#include <gtest/gtest.h>

#include "ball/ball_controller.h"
#include "control/multi_selection.h"
#include "match/game_manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_components.h"
#include "player/player_controller.h"
#include "player/utility_extensions.h"
#include "screens_fixture.h"
#include "skills/ability.h"
#include "skills/player_skills.h"
#include "ui/camera_controller.h"
#include "ui/camera_fallow.h"
#include "ui/ui_player_abilities.h"
#include "ui/ui_skill_ability.h"

using namespace football;
using engine::Vec3;

namespace {
// Loads the match scene and runs two frames before a test looks at it. The accessors look objects
// up on every call, with HUD paths given relative to the "HUD" object.
struct Match : test::ScreensFixture {
  Match() {
    Load("MathController");
    Step(2);
  }
  UIPlayerAbilities* hud() const { return Get<UIPlayerAbilities>("HUD"); }
  engine::GameObject* group(const char* team) const { return Get(std::string("HUD/") + team); }
  engine::Image* image(const std::string& path) const { return Get<engine::Image>("HUD/" + path); }
  PlayerController* selected(CampTeam t) const { return GameManager::instance->GetSelectedPlayer(t); }
  // Sets timeToSetOwner before asking for ownership and checks that the change was accepted. A
  // failed ASSERT here returns only from this helper, not from the test that called it.
  void GiveBall(PlayerController* p) {
    BallController::instance->timeToSetOwner = 1.0f;
    BallController::SetOwner(p);
    ASSERT_TRUE(BallController::IsOwner(p));
  }
};
}  // namespace

TEST(AbilityHudTest, APersonsTeamShowsItsSelectedPlayerAndAComputerTeamOnlyWhenAsked) {
  Match m;
  ASSERT_TRUE(m.selected(CampTeam::Team_A));
  // Both teams need a selected player first: a missing one also hides a group, and the check that
  // TeamB is hidden would then pass for the wrong reason.
  ASSERT_TRUE(m.selected(CampTeam::Team_B));
  EXPECT_TRUE(m.group("TeamA")->activeSelf()) << "Team_A is player 1's";
  EXPECT_FALSE(m.group("TeamB")->activeSelf()) << "Team_B is the computer's";
  m.hud()->showAIHud = true;
  // The flag shows in the group only after a frame has run, so each change is followed by a step
  // before the check.
  m.Step();
  EXPECT_TRUE(m.group("TeamB")->activeSelf());
  // A team without a selected player has nothing to show.
  GameManager::instance->teamRecord1().MultSelection()->SelectPlayer(nullptr);
  m.Step();
  EXPECT_FALSE(m.group("TeamA")->activeSelf());
}

TEST(AbilityHudTest, RightAfterEnablingBothGroupsHideUntilTheMatchIsReady) {
  Match m;
  ASSERT_TRUE(m.group("TeamA")->activeSelf());
  // Holds the controller so that the same one can be put back below.
  engine::Ref<BallController> ball = BallController::instance;
  BallController::instance = nullptr;  // the match is not ready
  // Switching off and on again repeats the enabling while there is no ball controller. TeamA was
  // visible just before, so finding it hidden proves that it was actively hidden.
  m.hud()->setEnabled(false);
  m.hud()->setEnabled(true);
  m.Step();
  EXPECT_FALSE(m.group("TeamA")->activeSelf());
  BallController::instance = ball;
  m.Step();
  EXPECT_TRUE(m.group("TeamA")->activeSelf());
}

TEST(AbilityHudTest, TheGaugesSwitchAbilitiesWithTheBallInTheSameFrame) {
  Match m;
  PlayerController* p = m.selected(CampTeam::Team_A);
  PlayerSkills* skills = p->GetComponent<PlayerSkills>();
  // Reads the sprite anew at each call, so the same lambda serves before and after the ball
  // changes hands.
  auto icon = [&](const char* gauge) { return m.image(std::string("TeamA/") + gauge + "/Icon")->sprite; };
  m.Step();
  ASSERT_FALSE(BallControllerExtensions::IsMyBall(CampTeam::Team_A));
  // Without the ball, Attack and Defense show the two basic actions, yet through their
  // icon_withBall sprite; only Stamina switches to icon_withOutBall.
  EXPECT_EQ(icon("Attack"), skills->basicActionOne.ability->icon_withBall);
  EXPECT_EQ(icon("Defense"), skills->basicActionTwo.ability->icon_withBall);
  EXPECT_EQ(icon("Stamina"), skills->stamina.ability->icon_withOutBall);

  // Any player of the team owning the ball counts, not only the one shown.
  for (PlayerController* mate : GameManager::instance->GetPlayers(CampTeam::Team_A))
    if (mate != p) {
      m.GiveBall(mate);
      // Selects p again after the mate gets the ball, so that the HUD shows the player whose
      // skills are compared below, whatever the new ownership did to the selection.
      GameManager::instance->teamRecord1().MultSelection()->SelectPlayer(p);
      break;
    }
  m.Step();
  EXPECT_EQ(icon("Attack"), skills->basicKick.ability->icon_withBall);
  EXPECT_EQ(icon("Defense"), skills->basicPass.ability->icon_withBall);
  EXPECT_EQ(icon("Stamina"), skills->stamina.ability->icon_withBall);

  // The cooldown fill is the rest of the cooldown: 1 right after it starts.
  skills->basicKick.TriggerCooldown();
  m.Step();
  // One frame of the cooldown has already run, hence the tolerance below a full 1.
  EXPECT_NEAR(m.image("TeamA/Attack/Icon/Cooldown")->fillAmount, 1.0f, 0.05f);
}

TEST(AbilityHudTest, StaminaBelowItsCriticalShareShowsRed) {
  Match m;
  PlayerController* p = m.selected(CampTeam::Team_A);
  SkillVar& stamina = p->GetComponent<PlayerSkills>()->stamina;
  ASSERT_FLOAT_EQ(stamina.CriticalValue, 0.25f);
  ASSERT_FLOAT_EQ(stamina.MaxValue(), 100.0f);
  // With no automatic regeneration or drain, the value set below is still exact when the HUD reads
  // it.
  stamina.mode = SkillVarMode::nothing;
  engine::Image* value = m.image("TeamA/Stamina/Value");
  const engine::Vec4 authored = value->color;
  // The limit is 0.25 * 100 = 25 and is exclusive: 24 is red, 25 is not. The order matters too, as
  // the second case also proves that the authored colour comes back after red.
  for (auto [v, red] : {std::pair{24.0f, true}, std::pair{25.0f, false}}) {
    stamina.SetCurrentValue(v);
    m.Step();
    if (red)
      EXPECT_EQ(value->color, engine::Vec4(1.0f, 0.0f, 0.0f, 1.0f)) << v;
    else
      EXPECT_EQ(value->color, authored) << v;
  }
}

TEST(UISkillAbilityTest, UnassignedImagesAreSkippedAndResetsReturnToTheAuthoredLook) {
  test::ScreensFixture f;
  engine::Scene& s = f.eng->NewScene();
  engine::GameObject* g = s.CreateGameObject("Gauge");
  auto* value = s.CreateGameObject("Value", g)->AddComponent<engine::Image>();
  value->color = engine::Vec4(0.2f, 0.8f, 0.4f, 1.0f);
  auto* gauge = g->AddComponent<UISkillAbility>();
  gauge->img_value = value;
  // Called by hand because this test runs no frame. The image is assigned and coloured beforehand,
  // and that colour is what ResetValueColor must restore.
  gauge->Awake();
  gauge->SetIcon(nullptr);  // no icon image: nothing happens
  // The cooldown image is unassigned as well, so this call must also pass without effect.
  gauge->SetCooldown(0.5f);
  gauge->SetValueColor(engine::Vec4(1.0f, 0.0f, 0.0f, 1.0f));
  gauge->SetValue(0.3f);
  EXPECT_FLOAT_EQ(value->fillAmount, 0.3f);
  gauge->ResetValueColor();
  EXPECT_EQ(value->color, engine::Vec4(0.2f, 0.8f, 0.4f, 1.0f));
  gauge->DisableValue();
  EXPECT_FALSE(value->enabled());
}

TEST(CameraControllerTest, AutomaticZoomIsAQuarterOfTheSelectedPlayersDistance) {
  Match m;
  PlayerController* a = m.selected(CampTeam::Team_A);
  PlayerController* b = m.selected(CampTeam::Team_B);
  // Kinematic bodies are not moved by forces or gravity, so the distance set here holds through
  // the step: from x = -10 to x = 10 is 20, and a quarter of that is 5.
  for (PlayerController* p : {a, b}) p->Body()->setKinematic(true);
  a->transform().setPosition(Vec3(-10.0f, 0.0f, 3.0f));
  b->transform().setPosition(Vec3(10.0f, 0.0f, 3.0f));
  auto* cam = m.Get<CameraController>("MainCamera");
  m.Step();
  EXPECT_NEAR(cam->zoom, 5.0f, 0.05f);
  const Vec3 ball = cam->target->position();
  const Vec3 off = cam->targetOffsetPos;
  // Zoom moves the camera back along x and up by the same amount, leaving z alone: at zoom 5 it
  // sits 5 further toward -x and 5 higher than the plain offset.
  const Vec3 want = ball + Vec3(off.x - cam->zoom, off.y + cam->zoom, off.z);
  EXPECT_NEAR(engine::math::Length(cam->DesiredPosition() - want), 0.0f, 1e-4f);

  // Off, the hand-set zoom stands; a damping of a whole frame snaps.
  cam->automaticZoom = false;
  cam->zoom = 2.0f;
  // At 60 frames a second, 60 * 1/60 = 1, so one step covers the whole way to the desired
  // position.
  cam->dampPosition = 60.0f;
  m.Step();
  EXPECT_FLOAT_EQ(cam->zoom, 2.0f);
  EXPECT_NEAR(engine::math::Length(cam->transform().position() - cam->DesiredPosition()), 0.0f, 1e-4f);
}

TEST(CameraControllerTest, TheCameraLooksAtItsTargetAndKeepsToItsSideOfThePitch) {
  Match m;
  auto* cam = m.Get<CameraController>("MainCamera");
  // Gives the damped camera time to settle before its direction is measured.
  m.Seconds(3.0f);
  const Vec3 toBall = engine::math::Normalized(cam->target->position() - cam->transform().position());
  // A dot product of 0.999 allows about 2.5 degrees between the view and the line to the ball.
  EXPECT_GT(engine::math::Dot(cam->transform().forward(), toBall), 0.999f);
  EXPECT_GT(cam->transform().forward().x, 0.7f) << "it looks down the pitch toward +x";
}

TEST(CameraFallowTest, TheFollowerKeepsTheOffsetItHadBeforeItsFirstFrame) {
  test::ScreensFixture f;
  engine::Scene& s = f.eng->NewScene();
  engine::GameObject* target = s.CreateGameObject("Target");
  target->transform().setPosition(Vec3(1.0f, 0.0f, 2.0f));
  engine::GameObject* camObj = s.CreateGameObject("Camera");
  camObj->transform().setPosition(Vec3(1.0f, 5.0f, -4.0f));
  const engine::Quat turned = engine::math::Euler(20.0f, 10.0f, 0.0f);
  camObj->transform().setRotation(turned);
  auto* follow = camObj->AddComponent<CameraFallow>();
  follow->player = target;
  // The target has to be assigned and both objects placed before this frame, which fixes the
  // offset as camera minus target: (1, 5, -4) - (1, 0, 2) = (0, 5, -6).
  f.Step();
  EXPECT_EQ(follow->Offset(), Vec3(0.0f, 5.0f, -6.0f));
  // The offset stays in world axes and includes height: for the target at (-12, 3, 9) the camera
  // belongs at (-12, 8, 3). A single frame must get it there, so the follow is undamped.
  for (Vec3 at : {Vec3(30.0f, 0.0f, -7.0f), Vec3(-12.0f, 3.0f, 9.0f)}) {
    target->transform().setPosition(at);
    f.Step();
    EXPECT_NEAR(engine::math::Length(camObj->transform().position() - (at + Vec3(0.0f, 5.0f, -6.0f))), 0.0f, 1e-5f);
  }
  EXPECT_EQ(camObj->transform().rotation(), turned) << "it never turns";
}
