// The injury panel whose timer ends a trip, canvases that face the camera at
// one size on screen, and the crowd's frames.
#include <gtest/gtest.h>

#include "game_test_support.h"
#include "platform/animation/animator.h"
#include "platform/assets/load_context.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_components.h"
#include "player/player_animator_events.h"
#include "player/player_controller.h"
#include "ui/bilboard_canvas.h"
#include "ui/crowd_animation.h"
#include "ui/player_ui.h"

using namespace football;
using engine::Vec3;

namespace {

class OverheadUi : public ::testing::Test, public test::SmallPitch {
 protected:
  void SetUp() override { Step(40); }
  // The time scale is global and the crowd test lowers it to 0.5. Restoring it in the destructor
  // works even when an ASSERT ends a test early.
  ~OverheadUi() override { engine::Time::setTimeScale(1.0f); }
  // Reads the animator's Trip flag and not the panel, so the length of the trip and the visibility
  // of the panel are measured independently.
  bool Down(PlayerController* p) { return p->AnimatorOf()->GetBool(engine::Animator::StringToHash("Trip")); }
};

}  // namespace

TEST_F(OverheadUi, ATrippedPlayerStaysDownForTheInjuryTimeAndThePanelGoesWhenHeIsUp) {
  PlayerController* p = Get<PlayerController>("B_1");
  auto* ui = p->GetComponent<PlayerUI>();
  ASSERT_NE(ui, nullptr);
  // Pinned because the length check further down is written for three seconds.
  ASSERT_FLOAT_EQ(ui->injuried.coolDownDuration, 3.0f);
  engine::GameObject* canvas = ui->canvas.get();
  engine::GameObject* panel = ui->injuried.panel->gameObject();
  EXPECT_FALSE(canvas->activeSelf()) << "hidden until a trip";
  EXPECT_FALSE(panel->activeSelf());

  // The panel stays up through the trip's end and goes at the end of
  // standing up (which the stand-up clip marks later).
  auto* events = p->GetComponent<PlayerAnimatorEvents>();
  // -1 means the event never fired, so a missing call fails the comparisons at the end instead of
  // passing for a hidden panel.
  int shownAtTripEnd = -1, shownAtStandUp = -1;
  // Only the addresses of these two are used. They are distinct objects, so the delegates get
  // different keys, and being static they stay valid while the events hold them.
  static const char tripEnd = 0, standUp = 0;
  // Both callbacks capture locals by reference, so the events must not fire after this test body
  // has returned.
  events->OnTripingFinish.Add(engine::Delegate<void()>::Make(static_cast<const void*>(this), &tripEnd,
                                                             [&] { shownAtTripEnd = canvas->activeSelf(); }));
  events->OnOnStandingupFinish.Add(engine::Delegate<void()>::Make(static_cast<const void*>(this), &standUp,
                                                                  [&] { shownAtStandUp = canvas->activeSelf(); }));
  p->Locomotion()->SetTrip();
  // The waits below are bounded by a frame count or by game time, so a state that never comes ends
  // in a failed check and not in a hang.
  int frames = 0;
  while (!canvas->activeSelf() && frames++ < 60) Step(1);
  ASSERT_TRUE(canvas->activeSelf() && panel->activeSelf()) << "shown as he starts to fall";
  const double fell = engine::Time::time();
  // A second trip start a second later does not make the injury longer.
  Step(60);
  // Calls the trip-start handler by hand, 60 frames after the fall. If it restarted the timer, the
  // trip would last about 4 seconds and miss the check below, which allows 3.0 plus or minus
  // 0.025.
  ui->OnTripingStar();
  while (Down(p) && engine::Time::time() < fell + 10.0) Step(1);
  EXPECT_NEAR(engine::Time::time() - fell, 3.0, 1.5 / 60.0) << "let up the first frame after the timer ends";
  EXPECT_FALSE(p->isOk()) << "still getting up";
  EXPECT_TRUE(canvas->activeSelf());
  frames = 0;
  while (!p->isOk() && frames++ < 180) Step(1);
  ASSERT_TRUE(p->isOk());
  Step(30);  // the stand-up clip runs out
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(shownAtTripEnd, 1) << "still shown when the trip ends";
  EXPECT_EQ(shownAtStandUp, 0) << "gone once he has stood up";
}

TEST_F(OverheadUi, ACanvasTurnsLikeTheCameraAndScalesWithItsDepth) {
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  const engine::Transform& eye = cam->transform();
  engine::GameObject* g = scene->CreateGameObject("Board");
  auto* board = g->AddComponent<BilboardCanvas>();
  ASSERT_FLOAT_EQ(board->scaleSize, 0.1f);
  for (float depth : {10.0f, 20.0f}) {
    // Off the axis, at that depth: only the depth counts.
    g->transform().setPosition(eye.position() + eye.forward() * depth + eye.right() * 3.0f);
    Step(1);
    // The scale grows with depth to cancel the shrinking of perspective: 0.01 at depth 10 and 0.02
    // at depth 20. The straight distance at depth 10 would be about 10.44 because of the 3 units
    // sideways, and its 0.01044 would fall outside the tolerance.
    EXPECT_NEAR(g->transform().localScale().x, 0.001f * depth, 1e-5f);
    EXPECT_NEAR(g->transform().localScale().y, 0.001f * depth, 1e-5f);
  }
  // Eased toward the camera's own orientation, not snapped.
  float first = engine::math::Dot(g->transform().forward(), eye.forward());
  // Two frames have run since the board was placed, so it must still be turning. A dot product of
  // 0.9999 is an angle of about 0.8 degrees.
  EXPECT_LT(first, 0.9999f);
  Step(60);
  EXPECT_GT(engine::math::Dot(g->transform().forward(), eye.forward()), 0.9999f);
  // Matching forward axes alone would leave the board free to roll about the view direction, so up
  // is compared as well.
  EXPECT_GT(engine::math::Dot(g->transform().up(), eye.up()), 0.9999f);
}

TEST_F(OverheadUi, TheCrowdShowsItsFramesInTurnAtItsRateOfGameTime) {
  engine::GameObject* g = scene->CreateGameObject("Stand");
  auto* mesh = g->AddComponent<engine::MeshRenderer>();
  auto* crowd = g->AddComponent<CrowdAnimation>();
  for (int i = 0; i < 4; ++i)
    crowd->textures.push_back(std::make_shared<engine::Texture>("venue/crowd_" + std::to_string(i) + ".png"));
  crowd->fps = 4.0f;
  // Goes through the renderer's material, so the checks see the texture that would be drawn and
  // not just the component's own index.
  auto shown = [&] { return mesh->sharedMaterial()->mainTexture().get(); };
  Step(1);
  ASSERT_EQ(crowd->material, mesh->sharedMaterial()) << "the renderer's own material";
  // Picture 1 is already up after the first frame. At 4 pictures a second and 60 frames a second
  // each lasts 60 / 4 = 15 frames, and the index wraps from 3 to 0.
  for (int expected : {1, 2, 3, 0, 1}) {
    EXPECT_EQ(crowd->Current(), expected);
    EXPECT_EQ(shown(), crowd->textures[static_cast<std::size_t>(expected)].get());
    Step(15);  // a quarter of a second
  }
  // Half speed: one frame in half a second.
  engine::Time::setTimeScale(0.5f);
  int at = crowd->Current();
  // At half speed 15 frames are 0.125 seconds of game time, half of what a picture lasts, so the
  // index holds. The next 15 complete the 0.25 seconds.
  Step(15);
  EXPECT_EQ(crowd->Current(), at);
  Step(15);
  EXPECT_EQ(crowd->Current(), (at + 1) % 4);
}

// A single load must report all the problems together: the one message is searched for each text,
// so loading may not stop at the first part it refuses.
TEST(OverheadUiLoad, MissingPartsAreRefusedWithTheFileAndTheProblem) {
  auto eng = test::MakeEngine();
  std::string err;
  try {
    eng->LoadScene("bad_overhead");
  } catch (const engine::LoadError& e) {
    err = e.what();
  }
  for (const char* problem :
       {"scenes/bad_overhead.json", "needs at least one picture in \"textures\"", "\"fps\" must be above 0",
        "needs a renderer on its object", "PlayerUI needs its \"canvas\"", "PlayerUI needs a PlayerAnimatorEvents"})
    EXPECT_NE(err.find(problem), std::string::npos) << problem << "\n" << err;
}
