// Drawing a small scene offscreen (EGL on Mesa's software renderer): the
// frame is not blank and the figures' shirt colours show where they stand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/figure_pose.h"
#include "platform/render/figure_renderer.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screen.h"
#include "platform/render/venue_renderers.h"

using namespace engine;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Pixel {
  int r, g, b;
};

class RenderSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    context = OffscreenContext::Create(kWidth, kHeight, &why);
    if (!context) GTEST_SKIP() << "no OpenGL ES 3.0 here, so nothing can be drawn: " << why;
    Screen::SetSize(kWidth, kHeight);
  }
  void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  // Screen points and image rows both count from the top.
  Pixel At(const std::vector<std::uint8_t>& px, int x, int y) const {
    const std::uint8_t* p = px.data() + (static_cast<std::size_t>(y) * kWidth + x) * 4;
    return {p[0], p[1], p[2]};
  }

  // Pixels within `radius` of the screen point of `world` that look like `want`.
  int CountNear(const std::vector<std::uint8_t>& px, const Camera& cam, const Vec3& world, int radius,
                bool (*want)(Pixel)) const {
    Vec3 s = cam.WorldToScreenPoint(world);
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        int x = static_cast<int>(s.x) + dx, y = static_cast<int>(s.y) + dy;
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        if (want(At(px, x, y))) ++n;
      }
    return n;
  }

  void MaybeSave(const std::vector<std::uint8_t>& px, const char* name) {
    // Set RENDER_TEST_OUTPUT to a folder to look at the frames.
    if (const char* dir = std::getenv("RENDER_TEST_OUTPUT")) SavePng(std::string(dir) + "/" + name, kWidth, kHeight, px);
  }

  std::unique_ptr<OffscreenContext> context;
};

bool Reddish(Pixel p) { return p.r > 110 && p.r > p.g + 50 && p.r > p.b + 50; }
bool Bluish(Pixel p) { return p.b > 100 && p.b > p.r + 40 && p.b > p.g + 20; }

}  // namespace

TEST_F(RenderSceneTest, PitchAndFiguresShowWhereTheyStand) {
  Engine engine;
  Scene& scene = engine.NewScene("RenderTest");
  GameObject* camObj = scene.CreateGameObject("Camera");
  camObj->setTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  camObj->transform().setPosition(Vec3(0.0f, 4.0f, -9.0f));
  camObj->transform().LookAt(Vec3(0.0f, 0.8f, 0.0f));

  GameObject* sun = scene.CreateGameObject("Sun");
  sun->AddComponent<Light>();
  sun->transform().setEulerAngles(Vec3(50.0f, 30.0f, 0.0f));

  auto* pitch = scene.CreateGameObject("Pitch")->AddComponent<PitchRenderer>();
  pitch->length = 30.0f;
  pitch->width = 20.0f;

  GameObject* red = scene.CreateGameObject("Red");
  red->transform().setPosition(Vec3(-1.5f, 0.0f, 0.0f));
  auto* redFigure = red->AddComponent<FigureRenderer>();
  redFigure->shirtColor = Vec4(0.9f, 0.1f, 0.1f, 1.0f);
  redFigure->number = 7;

  GameObject* blue = scene.CreateGameObject("Blue");
  blue->transform().setPosition(Vec3(1.5f, 0.0f, 0.0f));
  blue->transform().setEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
  auto* blueFigure = blue->AddComponent<FigureRenderer>();
  blueFigure->shirtColor = Vec4(0.1f, 0.2f, 0.9f, 1.0f);
  blueFigure->shortsColor = Vec4(0.1f, 0.1f, 0.3f, 1.0f);

  GameObject* ball = scene.CreateGameObject("Ball");
  ball->transform().setPosition(Vec3(0.0f, 0.11f, -1.0f));
  auto* ballMesh = ball->AddComponent<MeshRenderer>();
  ballMesh->shape = MeshShape::Sphere;
  ballMesh->size = Vec3(0.22f);
  ballMesh->pattern = SurfacePattern::Panels;

  ASSERT_EQ(Camera::main(), cam);
  SceneRenderer renderer(&engine.assets(), SceneRenderer::Settings{512, true});
  std::string error;
  ASSERT_TRUE(renderer.Init(&error)) << error;
  context->MakeCurrent();
  renderer.Render(scene, cam, kWidth, kHeight, 1.0f / 60.0f);
  auto px = context->ReadPixels();
  MaybeSave(px, "render_scene.png");

  // Not blank: many different colours.
  std::set<int> colours;
  for (std::size_t i = 0; i < px.size(); i += 4) colours.insert((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
  EXPECT_GT(colours.size(), 50u);
  // Grass below the figures.
  Pixel grass = At(px, kWidth / 2, kHeight - 10);
  EXPECT_GT(grass.g, grass.r);
  EXPECT_GT(grass.g, grass.b);
  // Shirts at the chests of the figures, and not elsewhere.
  Vec3 chest(0.0f, 1.25f, 0.0f);
  EXPECT_GT(CountNear(px, *cam, red->transform().position() + chest, 4, Reddish), 10);
  EXPECT_GT(CountNear(px, *cam, blue->transform().position() + chest, 4, Bluish), 10);
  EXPECT_EQ(CountNear(px, *cam, blue->transform().position() + chest, 4, Reddish), 0);
  EXPECT_EQ(CountNear(px, *cam, Vec3(0.0f, 1.25f, 0.0f), 3, Reddish), 0);
}

TEST_F(RenderSceneTest, EveryStatePosesAFigureWhoseShirtIsWhereItsChestIs) {
  // A row of figures, each held in one animation state by the pose reader.
  const std::vector<std::pair<int, std::string>> states = {
      {0, "Idle"},      {0, "WalkRun"},  {0, "Locomotion.Sprint"}, {0, "Airborne"}, {0, "LongKick"},
      {0, "ShortPass"}, {0, "Track"},    {0, "Trip.Trip"},         {0, "Trip.Lay"}, {0, "Trip.Stand"},
      {1, "Entry"},     {1, "HandAttack"}, {2, "Stumble"},         {4, "HoldTug"}};
  Engine engine;
  Scene& scene = engine.NewScene("Poses");
  GameObject* camObj = scene.CreateGameObject("Camera");
  camObj->setTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = 40.0f;
  // Two rows of seven, the second behind the first.
  const float spacing = 2.4f;
  const float mid = spacing * 3.0f;
  camObj->transform().setPosition(Vec3(mid, 4.0f, -19.0f));
  camObj->transform().LookAt(Vec3(mid, 0.2f, 2.0f));
  scene.CreateGameObject("Sun")->AddComponent<Light>()->transform().setEulerAngles(Vec3(60.0f, 20.0f, 0.0f));
  scene.CreateGameObject("Pitch")->AddComponent<PitchRenderer>();
  std::vector<FigureRenderer*> figures;
  for (std::size_t i = 0; i < states.size(); ++i) {
    GameObject* g = scene.CreateGameObject(states[i].second);
    g->transform().setPosition(Vec3(spacing * (i % 7), 0.0f, i < 7 ? 0.0f : 4.0f));
    // Side on to the camera, facing +x, so that swings show.
    g->transform().setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    auto* f = g->AddComponent<FigureRenderer>();
    f->shirtColor = Vec4(0.9f, 0.1f, 0.1f, 1.0f);
    figures.push_back(f);
  }
  SetFigurePoseReader([&](const GameObject& g, FigurePoseInput& in) {
    for (std::size_t i = 0; i < states.size(); ++i) {
      if (states[i].second != g.name()) continue;
      in.layers[0] = {"Idle", "Idle", 0.0f, true};
      FigureLayerState& l = in.layers[static_cast<std::size_t>(states[i].first)];
      l.name = l.fullPath = states[i].second;
      l.normalizedTime = 0.45f;
      l.active = true;
      in.speed = 1.0f;
      return true;
    }
    return false;
  });
  SceneRenderer renderer(&engine.assets(), SceneRenderer::Settings{512, true});
  std::string error;
  ASSERT_TRUE(renderer.Init(&error)) << error;
  context->MakeCurrent();
  // Past the cross-fade from the first pose.
  for (int i = 0; i < 20; ++i) renderer.Render(scene, cam, kWidth, kHeight, 1.0f / 60.0f);
  SetFigurePoseReader({});
  auto px = context->ReadPixels();
  MaybeSave(px, "render_poses.png");
  for (std::size_t i = 0; i < figures.size(); ++i) {
    SCOPED_TRACE(states[i].second);
    const FigureJoints& j = figures[i]->joints();
    Vec3 torso = (j.pelvis + j.chest) * 0.5f;
    EXPECT_GT(CountNear(px, *cam, torso, 2, Reddish), 2);
  }
}
