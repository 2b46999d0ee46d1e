// Footballers drawn close up offscreen, each held in one state of the
// players' animator: the kit shows where the animated chest is, a lying
// player lies low, a number shows on the back, and one mesh in one material
// draws them all in one call. Set RENDER_TEST_OUTPUT to a folder to look at
// the frames (figures_*.png); ALL_CLOSEUPS=1 draws a close-up of every state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/register_game.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/ik/biped_ik.h"
#include "platform/register.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screen.h"
#include "player/player_animator_events.h"
#include "ui/figure_renderer.h"
#include "ui/pitch_renderer.h"

using namespace football;
using engine::Vec3;
using engine::Vec4;

namespace {

// The context, the engine's screen, the render call and the pixel arithmetic in CountNear all use
// this one size. They must agree, or a projected point would land on the wrong pixel.
constexpr int kWidth = 480;
constexpr int kHeight = 360;

// One pose: layer, state and time go to Animator::Play, while speed and ball become the "Speed"
// and "OwnerBall" parameters. The close-up test relies on the first four entries of kPoses being
// run, kick, slide and lie, so new poses belong after them.
struct Held {
  const char* name;
  int layer;
  const char* state;
  float time;
  float speed;  // the Speed parameter
  bool ball = false;
};

// What the close-ups show, and the rest of the moves.
const std::vector<Held> kPoses = {{"run", 0, "WalkRun", 0.3f, 1.0f},
                                  {"kick", 0, "LongKick", 0.4f, 0.0f},
                                  {"slide", 0, "Track", 0.4f, 0.0f},
                                  {"lie", 0, "Trip.Lay", 0.3f, 0.0f},
                                  {"idle", 0, "Idle", 0.2f, 0.0f},
                                  {"sprint", 0, "Locomotion.Sprint", 0.6f, 8.0f},
                                  {"pass", 0, "ShortPass", 0.38f, 0.0f},
                                  {"fall", 0, "Trip.Trip", 0.6f, 0.0f},
                                  {"stand up", 0, "Trip.Stand", 0.4f, 0.0f},
                                  {"airborne", 0, "Airborne", 0.2f, 0.0f},
                                  {"tackle", 1, "Entry", 0.4f, 0.0f},
                                  {"hand", 1, "HandAttack", 0.45f, 0.0f},
                                  {"stumble", 2, "Stumble", 0.3f, 0.0f},
                                  {"hold", 4, "HoldTug", 0.3f, 0.0f},
                                  {"dribble", 0, "WalkRun", 0.6f, 1.0f, true},
                                  {"strafe", 0, "Strafe", 0.4f, -0.7f}};

// Takes the first three bytes of a pixel as red, green and blue. The shirt's plain colour, about
// (217, 26, 26), passes: 217 is above 110 and above 26 + 50. White and grey fail however bright
// they are, because red must lead both other channels by more than 50.
bool Reddish(const std::uint8_t* c) { return c[0] > 110 && c[0] > c[1] + 50 && c[0] > c[2] + 50; }

class FigureRender : public ::testing::Test {
 protected:
  // The drawing context comes first because the renderer's Init needs one. The camera, light and
  // pitch are shared by all the tests, which add only players.
  void SetUp() override {
    std::string why;
    context = engine::OffscreenContext::Create(kWidth, kHeight, &why);
    // Skipping here leaves SetUp early and the test body does not run. TearDown still does, and
    // resetting the empty renderer is harmless.
    if (!context) GTEST_SKIP() << "no OpenGL ES 3.0 here, so nothing can be drawn: " << why;
    RegisterGameTypes();
    eng = std::make_unique<engine::Engine>(engine::EngineConfig{FOOTBALL_ASSET_DIR, "", 1});
    engine::Screen::SetSize(kWidth, kHeight);  // the engine's screen
    scene = &eng->NewScene("Figures");
    camera = scene->CreateGameObject("Camera");
    camera->setTag("MainCamera");
    cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = 40.0f;
    scene->CreateGameObject("Sun")->AddComponent<engine::Light>()->transform().setEulerAngles(Vec3(45.0f, 30.0f, 0.0f));
    scene->CreateGameObject("Pitch")->AddComponent<PitchRenderer>();
    renderer = std::make_unique<engine::SceneRenderer>(&eng->assets(), engine::SceneRenderer::Settings{1024, true});
    ASSERT_TRUE(renderer->Init(&why)) << why;
  }
  // The renderer goes while the context and the engine whose assets it points to still exist.
  void TearDown() override { renderer.reset(); }

  // A player held in `h`, standing at `at` facing +x (side on to a camera on -z).
  FigureRenderer* Player(const Held& h, const Vec3& at, int number) {
    engine::GameObject* g = scene->CreateGameObject(h.name);
    g->transform().setPosition(at);
    g->transform().setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    g->AddComponent<PlayerAnimatorEvents>();
    auto* a = g->AddComponent<engine::Animator>();
    EXPECT_TRUE(a->SetController("animation/player.controller.json"));
    a->SetFloat("Speed", h.speed);
    a->SetBool("OwnerBall", h.ball);
    EXPECT_TRUE(a->Play(h.state, h.layer, h.time)) << h.state;
    g->AddComponent<engine::BipedIK>();
    auto* f = g->AddComponent<FigureRenderer>();
    // This red is what Reddish looks for, so the two have to change together.
    f->shirtColor = Vec4(0.85f, 0.1f, 0.1f, 1.0f);
    f->number = number;
    // Cycles through four styles by shirt number: 7 gives style 3 and 10 gives style 2.
    f->hairStyle = static_cast<HairStyle>(number % 4);
    // Every figure loads the same material path and shares the result, which the single instanced
    // draw call in the gallery test depends on.
    f->setSharedMaterial(eng->assets().Load<engine::Material>("figures/player.material.json"));
    return f;
  }

  // Renders the scene as it stands without running an engine frame, so players stay at the time
  // Play gave them, and changes to a figure's fields show at the next call. The PNG is written
  // only when the output folder is set.
  std::vector<std::uint8_t> Draw(const std::string& name) {
    context->MakeCurrent();
    renderer->Render(*scene, cam, kWidth, kHeight, 1.0f / 60.0f);
    auto px = context->ReadPixels();
    if (const char* dir = std::getenv("RENDER_TEST_OUTPUT"))
      engine::SavePng(std::string(dir) + "/figures_" + name + ".png", kWidth, kHeight, px);
    return px;
  }
  void LookAt(const Vec3& eye, const Vec3& target) {
    camera->transform().setPosition(eye);
    camera->transform().LookAt(target);
  }
  // Counts the pixels that satisfy `want` in a square of 2r + 1 on a side around the projected
  // point: r = 6 covers up to 169 pixels, r = 3 up to 49. Parts outside the frame are skipped, so
  // a point near the edge has fewer candidates.
  int CountNear(const std::vector<std::uint8_t>& px, const Vec3& world, int r, bool (*want)(const std::uint8_t*)) {
    Vec3 s = cam->WorldToScreenPoint(world);
    int n = 0;
    for (int y = static_cast<int>(s.y) - r; y <= static_cast<int>(s.y) + r; ++y)
      for (int x = static_cast<int>(s.x) - r; x <= static_cast<int>(s.x) + r; ++x)
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && want(px.data() + (y * kWidth + x) * 4)) ++n;
    return n;
  }

  // Members are destroyed in reverse order, so the renderer goes before the engine and the engine
  // before the context. The raw pointers below own nothing; their objects belong to the engine's
  // scene.
  std::unique_ptr<engine::OffscreenContext> context;
  std::unique_ptr<engine::Engine> eng;
  std::unique_ptr<engine::SceneRenderer> renderer;
  engine::Scene* scene = nullptr;
  engine::GameObject* camera = nullptr;
  engine::Camera* cam = nullptr;
};

}  // namespace

TEST_F(FigureRender, CloseUpsOfARunningKickingSlidingAndLyingPlayerShowTheKitWhereTheChestIs) {
  // Without ALL_CLOSEUPS only the first four poses are drawn.
  for (std::size_t i = 0; i < (std::getenv("ALL_CLOSEUPS") ? kPoses.size() : 4); ++i) {
    const Held& h = kPoses[i];
    SCOPED_TRACE(h.name);
    FigureRenderer* f = Player(h, Vec3(0.0f), 7);
    // The camera drops for the lying player: eye at 0.8 and target at 0.24, against 1.5 and 0.8
    // for the others.
    const float height = std::string(h.name) == "lie" ? 0.3f : 1.0f;
    LookAt(Vec3(0.6f, height + 0.5f, -3.6f), Vec3(0.0f, height * 0.8f, 0.0f));
    auto px = Draw(h.name);
    // Maps the humanoid chest to this skeleton's own bone index, which BoneWorldPosition expects.
    const int chest = f->gameObject()->GetComponent<engine::Animator>()->skeleton()->Human(engine::HumanBone::Chest);
    Vec3 at = f->BoneWorldPosition(chest);
    // The extra close-ups are only for looking at; the colour check covers just the four standard
    // ones.
    if (i < 4) {
      EXPECT_GT(CountNear(px, at, 6, Reddish), 20) << "the shirt at the chest";
    }
    if (std::string(h.name) == "lie") {
      EXPECT_LT(at.y, 0.4f) << "lying on the ground";
    }
    scene->Destroy(f->gameObject());
    // Each player stands at the origin, so the last one must be gone before the next is drawn. A
    // frame of zero length follows Destroy without moving time on.
    eng->Frame(0.0f);
  }
}

TEST_F(FigureRender, EveryStateOfTheAnimatorPosesAPlayerAndOneCallDrawsThemAll) {
  std::vector<FigureRenderer*> figures;
  // Two rows of eight, 2.2 apart, the second row 4 further back. Pose 10 stands at x = 4.4, z = 4
  // and wears 13. The rows run from x = 0 to 15.4, so the camera's x of 7.7 is their middle.
  for (std::size_t i = 0; i < kPoses.size(); ++i)
    figures.push_back(
        Player(kPoses[i], Vec3(2.2f * static_cast<float>(i % 8), 0.0f, i < 8 ? 0.0f : 4.0f), static_cast<int>(i) + 3));
  LookAt(Vec3(7.7f, 4.0f, -17.0f), Vec3(7.7f, 0.3f, 2.0f));
  auto px = Draw("gallery");
  const engine::SceneRenderer::Stats& s = renderer->stats();
  // Pitch (merged static), the players (one instanced call), their shadows.
  EXPECT_LE(s.drawCalls, 3) << "draw calls";
  // Sixteen poses in two passes, shadow and colour, make 32 instances. A player left out of either
  // pass would lower the count.
  EXPECT_EQ(s.instances, static_cast<int>(kPoses.size()) * 2) << "each player once in each pass";
  for (FigureRenderer* f : figures) {
    SCOPED_TRACE(f->gameObject()->name());
    const int chest = f->gameObject()->GetComponent<engine::Animator>()->skeleton()->Human(engine::HumanBone::Chest);
    // The figures are much smaller from this distance, hence the smaller square and the lower
    // threshold than in the close-ups.
    EXPECT_GT(CountNear(px, f->BoneWorldPosition(chest), 3, Reddish), 3);
  }
}

TEST_F(FigureRender, TheNumberOnTheBackShowsInAColourThatReadsOnTheShirt) {
  FigureRenderer* f = Player({"back", 0, "Idle", 0.0f, 0.0f}, Vec3(0.0f), 10);
  // Player turns him to +x; with no rotation he faces +z, so the camera at z = -2 sees his back.
  f->gameObject()->transform().setEulerAngles(Vec3(0.0f, 0.0f, 0.0f));  // back to a camera behind him
  LookAt(Vec3(0.0f, 1.4f, -2.0f), Vec3(0.0f, 1.25f, 0.0f));
  auto white = [](const std::uint8_t* c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; };
  auto dark = [](const std::uint8_t* c) { return c[0] < 60 && c[1] < 60 && c[2] < 70; };
  auto px = Draw("number");
  const Vec3 back(0.0f, 1.28f, -0.12f);
  // The unary plus turns the lambda into the plain function pointer that CountNear takes.
  EXPECT_GT(CountNear(px, back, 14, +white), 40) << "a white 10 on a red shirt";
  // Zero means no number. The same spot must now be almost free of white, which shows that the
  // white counted before came from the digits.
  f->number = 0;
  px = Draw("no_number");
  EXPECT_LT(CountNear(px, back, 14, +white), 5) << "no number, nothing white on the back";
  f->number = 4;
  // This shirt is itself about 242 in each channel and would pass the white test, so the digits
  // are looked for with the dark one.
  f->shirtColor = Vec4(0.95f, 0.95f, 0.95f, 1.0f);
  px = Draw("number_on_white");
  EXPECT_GT(CountNear(px, back, 14, +dark), 30) << "a white shirt's number is drawn dark";
}
