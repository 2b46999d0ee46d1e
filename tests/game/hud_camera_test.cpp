// The ability HUD's gauges and the two cameras, on the match scene.
#include <gtest/gtest.h>

#include "ball/ball_controller.h"
#include "control/multi_selection.h"
#include "match/game_manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_components.h"
#include "player/player_controller.h"
#include "player/utility_extensions.h"
#include "screens_fixture.h"
#include "skills/ability.h"
#include "skills/player_skills.h"
#include "ui/camera_controller.h"
#include "ui/camera_fallow.h"
#include "ui/camera_setups.h"
#include "ui/goal_renderer.h"
#include "ui/selection_marker.h"
#include "ui/ui_player_abilities.h"
#include "ui/ui_skill_ability.h"

using namespace football;
using engine::Vec3;

namespace {
// Each test builds its own Match, so scene objects it moves or switches do not carry over. The
// constructor runs two frames after loading, and the tests rely on both teams having a selected
// player by then.
struct Match : test::ScreensFixture {
  Match() {
    Load("MathController");
    Step(2);
  }
  UIPlayerAbilities* hud() const { return Get<UIPlayerAbilities>("HUD"); }
  engine::GameObject* group(const char* team) const { return Get(std::string("HUD/") + team); }
  // Paths are relative to the HUD object: "TeamA/Attack/Icon" is looked up as
  // "HUD/TeamA/Attack/Icon".
  engine::Image* image(const std::string& path) const { return Get<engine::Image>("HUD/" + path); }
  PlayerController* selected(CampTeam t) const { return GameManager::instance->GetSelectedPlayer(t); }
  // Sets the ball's timer before asking for the owner, then checks that the take went through. A
  // failed ASSERT leaves only this helper, not the calling test, which runs on without the ball
  // where it expects it.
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
  ASSERT_TRUE(m.selected(CampTeam::Team_B));
  EXPECT_TRUE(m.group("TeamA")->activeSelf()) << "Team_A is player 1's";
  EXPECT_FALSE(m.group("TeamB")->activeSelf()) << "Team_B is the computer's";
  // The flag alone changes nothing visible here; the group is checked after the next frame, when
  // the HUD has had its turn to read it.
  m.hud()->showAIHud = true;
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
  // The reference is kept so the same ball can be put back further down. Leaving the static
  // instance null would break whatever uses it in later frames.
  engine::Ref<BallController> ball = BallController::instance;
  BallController::instance = nullptr;  // the match is not ready
  // Switching the component off and on runs its enabling again, this time with no ball instance.
  // The group was visible a moment ago, so finding it hidden after the step shows that re-enabling
  // really cleared it.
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
  // Both lambdas look the gauge up again on each call, so a check after a step reads the current
  // icon and caption rather than a saved one.
  auto icon = [&](const char* gauge) { return m.image(std::string("TeamA/") + gauge + "/Icon")->sprite; };
  auto caption = [&](const char* gauge) {
    return m.Get<engine::Text>(std::string("HUD/TeamA/") + gauge + "/Caption")->text;
  };
  m.Step();
  // The first half needs a team without the ball; otherwise the expected captions would already be
  // the kick and the pass.
  ASSERT_FALSE(BallControllerExtensions::IsMyBall(CampTeam::Team_A));
  EXPECT_EQ(caption("Attack"), "Hold");
  EXPECT_EQ(caption("Defense"), "Slide");
  // Without the ball the two action gauges change to other abilities but still use their
  // icon_withBall. Stamina is the opposite: one ability throughout, whose icon changes with
  // possession.
  EXPECT_EQ(icon("Attack"), skills->basicActionOne.ability->icon_withBall);
  EXPECT_EQ(icon("Defense"), skills->basicActionTwo.ability->icon_withBall);
  EXPECT_EQ(icon("Stamina"), skills->stamina.ability->icon_withOutBall);

  // Any player of the team owning the ball counts, not only the one shown.
  for (PlayerController* mate : GameManager::instance->GetPlayers(CampTeam::Team_A))
    if (mate != p) {
      m.GiveBall(mate);
      // Selecting p again after the handover keeps the gauges on his skills, which the checks
      // below compare with, even if taking the ball moved the selection to the mate.
      GameManager::instance->teamRecord1().MultSelection()->SelectPlayer(p);
      break;
    }
  // One frame only: a HUD that picked up the new owner a frame late would fail here.
  m.Step();
  EXPECT_EQ(caption("Attack"), "Kick") << "the caption names the ability the gauge shows";
  EXPECT_EQ(caption("Defense"), "Pass");
  EXPECT_EQ(icon("Attack"), skills->basicKick.ability->icon_withBall);
  EXPECT_EQ(icon("Defense"), skills->basicPass.ability->icon_withBall);
  EXPECT_EQ(icon("Stamina"), skills->stamina.ability->icon_withBall);

  // The cooldown fill is the rest of the cooldown: 1 right after it starts.
  skills->basicKick.TriggerCooldown();
  m.Step();
  // The tolerance leaves room for the part of the cooldown that passes during the single frame
  // before the check.
  EXPECT_NEAR(m.image("TeamA/Attack/Icon/Cooldown")->fillAmount, 1.0f, 0.05f);
}

TEST(AbilityHudTest, StaminaBelowItsCriticalShareShowsRed) {
  Match m;
  PlayerController* p = m.selected(CampTeam::Team_A);
  SkillVar& stamina = p->GetComponent<PlayerSkills>()->stamina;
  ASSERT_FLOAT_EQ(stamina.CriticalValue, 0.25f);
  ASSERT_FLOAT_EQ(stamina.MaxValue(), 100.0f);
  // The value set in the loop has to last through the step. At 25 even a small drain would put it
  // under the critical share and turn the bar red.
  stamina.mode = SkillVarMode::nothing;
  engine::Image* value = m.image("TeamA/Stamina/Value");
  // Copied before the loop changes anything. Since 24 runs before 25, the second case also proves
  // that the bar returns from red to this colour.
  const engine::Vec4 authored = value->color;
  // The comparison is strict: 24 of 100 is 0.24, below the share of 0.25, so red; 25 of 100 is
  // exactly 0.25 and keeps the authored colour.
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
  // Called by hand because this test never steps a frame. The image and its colour are set first,
  // as this is the colour the reset must bring back.
  gauge->Awake();
  gauge->SetIcon(nullptr);  // no icon image: nothing happens
  // No cooldown image is assigned either, so this call must also pass without effect; only
  // img_value is there to be changed.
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
  // Kinematic bodies stay where the test puts them, so the distance between the two is known when
  // the camera measures it.
  for (PlayerController* p : {a, b}) p->Body()->setKinematic(true);
  a->transform().setPosition(Vec3(-10.0f, 0.0f, 3.0f));
  b->transform().setPosition(Vec3(10.0f, 0.0f, 3.0f));
  auto* cam = m.Get<CameraController>("MainCamera");
  m.Step();
  // The players stand 20 apart along x, and a quarter of that is 5.
  EXPECT_NEAR(cam->zoom, 5.0f, 0.05f);
  const Vec3 ball = cam->target->position();
  const Vec3 off = cam->targetOffsetPos;
  // Zooming moves the camera back along x and up by the same amount: at zoom 5 it sits 5 further
  // toward -x and 5 higher than the plain offset.
  const Vec3 want = ball + Vec3(off.x - cam->zoom, off.y + cam->zoom, off.z);
  EXPECT_NEAR(engine::math::Length(cam->DesiredPosition() - want), 0.0f, 1e-4f);

  // Off, the hand-set zoom stands; a damping of a whole frame snaps.
  cam->automaticZoom = false;
  // A value well away from the automatic 5, so a zoom that was still being computed would show.
  cam->zoom = 2.0f;
  // At 60 frames a second, 60 times the frame time is 1, which covers the whole remaining way in
  // one step.
  cam->dampPosition = 60.0f;
  m.Step();
  EXPECT_FLOAT_EQ(cam->zoom, 2.0f);
  EXPECT_NEAR(engine::math::Length(cam->transform().position() - cam->DesiredPosition()), 0.0f, 1e-4f);
}

TEST(CameraControllerTest, TheCameraLooksAtItsTargetAndKeepsToItsSideOfThePitch) {
  Match m;
  auto* cam = m.Get<CameraController>("MainCamera");
  // Gives the damped position and rotation time to settle before the aim is measured.
  m.Seconds(3.0f);
  const Vec3 toBall = engine::math::Normalized(cam->target->position() - cam->transform().position());
  // A dot product of 0.999 allows about 2.5 degrees between the view direction and the target.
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
  f.Step();
  // The offset is camera minus target at the first frame: (1, 5, -4) - (1, 0, 2) = (0, 5, -6).
  // Both positions and the player reference must therefore be set before that step.
  EXPECT_EQ(follow->Offset(), Vec3(0.0f, 5.0f, -6.0f));
  // The second place is also raised by 3, so the camera has to follow in height as well as across
  // the ground.
  for (Vec3 at : {Vec3(30.0f, 0.0f, -7.0f), Vec3(-12.0f, 3.0f, 9.0f)}) {
    target->transform().setPosition(at);
    f.Step();
    EXPECT_NEAR(engine::math::Length(camObj->transform().position() - (at + Vec3(0.0f, 5.0f, -6.0f))), 0.0f, 1e-5f);
  }
  EXPECT_EQ(camObj->transform().rotation(), turned) << "it never turns";
}

// Each shape of screen has its camera set-up, and even pulled back as far as
// it goes a player by the ball stays large enough to read.
TEST(CameraSetupsTest, EachScreenShapeGetsItsSetUpAndAPlayerByTheBallStaysReadable) {
  // The first three sizes are all 16:9 and share one set-up; their pixel limits shrink with the
  // screen height, about a twelfth of it (60 of 720, 90 of 1080, 34 of 405).
  struct Case {
    int width, height;
    const char* setup;
    float leastPixels;
  } cases[] = {{1280, 720, "wide", 60.0f},
               {1920, 1080, "wide", 90.0f},
               {720, 405, "wide", 34.0f},
               {1024, 768, "standard", 55.0f},
               {405, 720, "upright", 45.0f}};
  for (const Case& c : cases) {
    Match m;
    // SetSize names no engine, so this match's engine is made the current one before the call.
    engine::Engine::Scope current(*m.eng);
    engine::Screen::SetSize(c.width, c.height);
    m.Step();
    auto* setups = m.Get<CameraSetups>("MainCamera");
    auto* cam = m.Get<CameraController>("MainCamera");
    const CameraSetup* s = setups->For(static_cast<float>(c.width) / static_cast<float>(c.height));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, c.setup) << c.width << " x " << c.height;
    EXPECT_EQ(cam->targetOffsetPos, s->targetOffsetPos);
    // The selected players far apart: the zoom stops at its limit.
    PlayerController* a = m.selected(CampTeam::Team_A);
    PlayerController* b = m.selected(CampTeam::Team_B);
    for (PlayerController* p : {a, b}) p->Body()->setKinematic(true);
    // They are 60 apart in x and 45 in z, so 75 in all; a quarter is 18.75, which must exceed each
    // set-up's maxZoom for the limit to be what is tested.
    a->transform().setPosition(Vec3(-30.0f, 0.0f, -20.0f));
    b->transform().setPosition(Vec3(30.0f, 0.0f, 25.0f));
    cam->dampPosition = cam->dampRotation = 600.0f;  // straight there
    m.Step(2);
    EXPECT_FLOAT_EQ(cam->zoom, s->maxZoom);
    const engine::Camera* view = m.Get<engine::Camera>("MainCamera");
    const Vec3 ball = BallController::instance->transform().position();
    // Projects the ground under the ball and a point 1.8 above it, a standing player's height,
    // without needing a player there. Only the size of the difference counts, not which way screen
    // y runs.
    const float feet = view->WorldToScreenPoint(Vec3(ball.x, 0.0f, ball.z)).y;
    const float head = view->WorldToScreenPoint(Vec3(ball.x, 1.8f, ball.z)).y;
    EXPECT_GE(std::fabs(feet - head), c.leastPixels) << c.width << " x " << c.height;
  }
}

// Seen through its back, the near net would hide the goal mouth.
TEST(GoalRendererTest, TheNetThinsOutWhenTheCameraStandsBehindTheGoal) {
  Match m;
  auto* left = m.Get<GoalRenderer>("GoalLeft/Frame");
  auto* right = m.Get<GoalRenderer>("GoalRight/Frame");
  // The camera at x = -72 is behind the left goal but in front of the right one, so the answer
  // must depend on which goal is asked, not on the camera's place alone.
  struct Case {
    GoalRenderer* goal;
    Vec3 camera;
    bool behind;
  } cases[] = {{left, Vec3(-72.0f, 14.0f, 0.0f), true},
               {left, Vec3(-40.0f, 14.0f, 3.0f), false},
               {right, Vec3(-72.0f, 14.0f, 0.0f), false},
               {right, Vec3(70.0f, 10.0f, -5.0f), true}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.goal->SeenFromBehind(c.camera), c.behind) << c.camera.x;
    engine::DrawList items;
    c.goal->Collect(items, engine::RenderView{c.camera, 0.0f});
    // The order matters: item 0 is the frame and item 1 the net. The size is asserted first
    // because the lines below index both.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[1].color.w, c.behind ? c.goal->netFromBehind : 1.0f) << "the net, " << c.camera.x;
    EXPECT_FLOAT_EQ(items[0].color.w, 1.0f) << "the posts and the bar always";
  }
}

// Each person finds his own player: his colour and his label; the computer's
// selected player wears a quiet ring and no label.
TEST(SelectionMarkerTest, EachPersonsPlayerWearsHisColourAndLabelAndTheComputersAQuietRing) {
  Match m;
  GameManager::instance->teamRecord2().inputType = ControllerInputType::Controller2;
  m.Step();
  // The last row hands Team_B back from a person to the computer, so the label shown for P2 has to
  // disappear again.
  struct Look {
    CampTeam team;
    ControllerInputType driver;
    const char* label;
  } looks[] = {{CampTeam::Team_A, ControllerInputType::Controller1, "P1"},
               {CampTeam::Team_B, ControllerInputType::Controller2, "P2"},
               {CampTeam::Team_B, ControllerInputType::ControllerCPU, nullptr}};
  std::vector<engine::Vec4> colours;
  for (const Look& l : looks) {
    (l.team == CampTeam::Team_A ? GameManager::instance->teamRecord1() : GameManager::instance->teamRecord2())
        .inputType = l.driver;
    // The marker is read only after a frame has run with the new driver.
    m.Step();
    engine::GameObject* marker = GameManager::instance->GetTeamManager(l.team)->MultSelection()->Selector();
    ASSERT_TRUE(marker);
    auto* look = marker->GetComponent<SelectionMarker>();
    ASSERT_TRUE(look);
    EXPECT_EQ(look->label->activeSelf(), l.label != nullptr) << static_cast<int>(l.driver);
    if (l.label) {
      EXPECT_EQ(look->labelText->text, l.label);
    }
    colours.push_back(look->ring->color);
    // A larger inner radius means a thinner band: a person's ring stays under 0.75, the computer's
    // lies between 0.8 and 1.
    EXPECT_LT(look->ring->innerRadius, l.label ? 0.75f : 1.0f);
    if (!l.label) {
      EXPECT_GT(look->ring->innerRadius, 0.8f) << "a thin ring";
    }
  }
  EXPECT_NE(colours[0], colours[1]) << "two people, two colours";
  // Entries 1 and 2 are both Team_B, so the colour has to follow who drives the player, not the
  // team.
  EXPECT_NE(colours[1], colours[2]);
}
