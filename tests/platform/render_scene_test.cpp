// Drawing small scenes offscreen (EGL on Mesa's software renderer): shapes
// show where they stand in their colours, equal meshes in equal materials
// share one draw call, static shapes merge, a skinned mesh follows its
// skeleton's pose and a palette's hidden slot draws nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/register.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screen.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "temp_assets.h"

using namespace engine;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

using Pixels8 = std::vector<std::uint8_t>;

// A strong lead is asked for, not just brightness, so grey, white and the ground's green fail:
// (150, 30, 30) passes, while (150, 110, 20) fails because 150 is not above 110 + 50.
bool Reddish(const std::uint8_t* p) { return p[0] > 110 && p[0] > p[1] + 50 && p[0] > p[2] + 50; }
// The lead over green is only 20, since the blue used here, (0.1, 0.2, 0.9), holds twice as much
// green as red.
bool Bluish(const std::uint8_t* p) { return p[2] > 100 && p[2] > p[0] + 40 && p[2] > p[1] + 20; }

// Two bones, a red block on each: the root's at the origin, the arm's from
// (0, 1, 0) up; the arm's block is hidden when the palette hides slot 1.
class Stick : public SkinnedMeshRenderer {
 public:
  // SetUp writes the same bones and rest positions to the skeleton file that the animator's clip
  // names. Change both together, or the clip would pose other bones than the mesh is skinned to.
  std::shared_ptr<Skeleton> skeleton = Skeleton::FromJson(Json::parse(R"({"bones": [
      {"name": "Root", "position": [0, 0, 0]}, {"name": "Arm", "parent": "Root", "position": [0, 1, 0]}]})"),
                                                          "stick.skeleton.json");
  // Handed out by address, so a colour changed between two draws counts in the next one without
  // building the mesh again.
  Palette palette;

 protected:
  std::shared_ptr<const Mesh> SkinnedMesh(const Skeleton& s) override {
    // Built on the first call and shared from then on; a later call with another skeleton would
    // still get this mesh.
    if (mesh_) return mesh_;
    auto m = std::make_shared<Mesh>();
    MeshBuilder b(*m);
    b.Color(Vec4(0.9f, 0.1f, 0.1f, 1.0f)).Place(Vec3(0.0f, 0.5f, 0.0f)).Box(Vec3(0.3f, 1.0f, 0.3f));
    // Must be read between the two boxes: vertices numbered below it are the root's block, the
    // rest the arm's.
    std::size_t first = m->vertices.size();
    b.Slot(1).Place(Vec3(0.0f, 1.5f, 0.0f)).Box(Vec3(0.3f, 1.0f, 0.3f));
    // Each vertex is offered a single bone, 0 or 1, so none is shared across the joint at y = 1
    // and each block turns as a rigid piece.
    SkinToNearestBones(*m, s, [first](std::size_t v) { return std::vector<int>{v < first ? 0 : 1}; });
    m->Changed();
    mesh_ = m;
    return mesh_;
  }
  std::shared_ptr<Skeleton> OwnSkeleton() override { return skeleton; }
  const Palette* DrawPalette() override { return &palette; }

 private:
  std::shared_ptr<const Mesh> mesh_;
};

class RenderSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    context = OffscreenContext::Create(kWidth, kHeight, &why);
    // A skip here also skips the test's body, but TearDown still runs, so it may not touch the
    // scene, camera or renderer, which are still null then.
    if (!context) GTEST_SKIP() << "no OpenGL ES 3.0 here, so nothing can be drawn: " << why;
    Screen::SetSize(kWidth, kHeight);
    RegisterPlatformTypes();
    assets.Write("animation/stick.skeleton.json", R"({"type": "Skeleton", "bones": [{"name": "Root"},
        {"name": "Arm", "parent": "Root", "position": [0, 1, 0]}]})");
    // With its only key at time 0 the clip holds one pose at any time. Turning -90 degrees about z
    // takes the arm's +y to +x, so its block's centre moves from (0, 1.5, 0) to (0.5, 1, 0),
    // around the joint at (0, 1, 0).
    assets.Write("animation/point.controller.json", R"({"type": "AnimatorController", "layers": [{"states": [
        {"name": "Point", "motion": {"clip": {"skeleton": "animation/stick.skeleton.json", "length": 1, "loop": true,
          "times": [0], "bones": {"Arm": {"rotations": [[0, 0, -90]]}}}}}]}]})");
    scene = &engine.NewScene("RenderTest");
    GameObject* camObj = scene->CreateGameObject("Camera");
    camObj->setTag("MainCamera");
    cam = camObj->AddComponent<Camera>();
    camObj->transform().setPosition(Vec3(0.0f, 3.0f, -8.0f));
    camObj->transform().LookAt(Vec3(0.0f, 1.0f, 0.0f));
    scene->CreateGameObject("Sun")->AddComponent<Light>()->transform().setEulerAngles(Vec3(50.0f, 30.0f, 0.0f));
    renderer = std::make_unique<SceneRenderer>(&engine.assets(), SceneRenderer::Settings{512, true});
    ASSERT_TRUE(renderer->Init(&why)) << why;
  }
  // The size is static and outlives the fixture, so the default is put back for tests that follow
  // in the same process.
  void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  // Returns the renderer so that a test can still set size, material or shadows before the first
  // draw.
  MeshRenderer* Shape(const char* name, MeshShape shape, const Vec3& at, const Vec4& color, bool isStatic = false) {
    GameObject* g = scene->CreateGameObject(name);
    g->transform().setPosition(at);
    auto* m = g->AddComponent<MeshRenderer>();
    m->shape = shape;
    m->color = color;
    m->isStatic = isStatic;
    return m;
  }
  // Draws the scene as it stands: no test here calls engine.Frame, so a picture changes only
  // through what the test itself altered and what Render does with it.
  Pixels8 Draw(const char* name) {
    context->MakeCurrent();
    renderer->Render(*scene, cam, kWidth, kHeight, 1.0f / 60.0f);
    Pixels8 px = context->ReadPixels();
    // Set RENDER_TEST_OUTPUT to a folder to look at the frames.
    if (const char* dir = std::getenv("RENDER_TEST_OUTPUT"))
      SavePng(std::string(dir) + "/" + name, kWidth, kHeight, px);
    return px;
  }
  // Counts matching pixels in a square of 2r + 1 a side around the point's place on screen: r = 3
  // looks at 49 pixels, so "more than 10" asks for about a fifth of them and leaves room for edges
  // and shading.
  int CountNear(const Pixels8& px, const Vec3& world, int r, bool (*want)(const std::uint8_t*)) const {
    Vec3 s = cam->WorldToScreenPoint(world);
    int n = 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        int x = static_cast<int>(s.x) + dx, y = static_cast<int>(s.y) + dy;
        // The bounds come first, so a point near or past the border just counts fewer pixels and
        // reads nothing outside. Four bytes a pixel: (160, 120) starts at (120 * 320 + 160) * 4 =
        // 154240.
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && want(px.data() + (y * kWidth + x) * 4)) ++n;
      }
    return n;
  }

  // Members are destroyed in reverse, so the order matters: the renderer goes before the engine
  // whose assets it points to, and the context goes last. The engine's configuration also needs
  // the assets' folder to exist first.
  std::unique_ptr<OffscreenContext> context;
  test::TempAssets assets{"render_scene", {"animation"}};
  Engine engine{EngineConfig{assets.root().string(), "", 1}};
  Scene* scene = nullptr;
  Camera* cam = nullptr;
  std::unique_ptr<SceneRenderer> renderer;
};

}  // namespace

TEST_F(RenderSceneTest, ShapesShowWhereTheyStandAndEqualOnesShareADrawCall) {
  Shape("Ground", MeshShape::Plane, Vec3(0.0f), Vec4(0.2f, 0.6f, 0.2f, 1.0f), true)->size = Vec3(20.0f, 1.0f, 20.0f);
  for (int i = 0; i < 8; ++i) Shape("Red", MeshShape::Box, Vec3(-3.5f + i, 0.5f, 2.0f), Vec4(0.9f, 0.1f, 0.1f, 1.0f));
  Shape("Blue", MeshShape::Sphere, Vec3(0.0f, 0.6f, -1.0f), Vec4(0.1f, 0.2f, 0.9f, 1.0f));
  Pixels8 px = Draw("render_shapes.png");
  std::set<int> colours;
  // Keeps the top five bits of each channel, so shades less than 8 apart mostly fall together and
  // rounding noise does not pass for shading.
  for (std::size_t i = 0; i < px.size(); i += 4)
    colours.insert((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
  EXPECT_GT(colours.size(), 30u) << "lit and shaded, not flat";
  EXPECT_GT(CountNear(px, Vec3(-3.5f, 0.5f, 2.0f), 3, Reddish), 10);
  EXPECT_GT(CountNear(px, Vec3(0.0f, 0.6f, -1.0f), 3, Bluish), 10);
  EXPECT_EQ(CountNear(px, Vec3(0.0f, 2.5f, 2.0f), 3, Reddish), 0) << "nothing red above the boxes";
  // Ground (static), the boxes, the sphere; shadows of boxes and sphere.
  const SceneRenderer::Stats& s = renderer->stats();
  // drawCalls includes the shadow pass, so that is taken off first.
  EXPECT_EQ(s.drawCalls - s.shadowDrawCalls, 3);
  EXPECT_EQ(s.shadowDrawCalls, 3) << "ground merged with the static casters, boxes, sphere";
  // Items count shapes, not calls: 1 ground + 8 boxes + 1 sphere.
  EXPECT_EQ(s.items, 10);
}

TEST_F(RenderSceneTest, StaticShapesMergeIntoOneCallPerMaterialAndMovingShapesDoNot) {
  for (int i = 0; i < 12; ++i) {
    MeshRenderer* m = Shape("Post", i % 2 ? MeshShape::Cylinder : MeshShape::Box, Vec3(-3.0f + i * 0.5f, 0.5f, 1.0f),
                            Vec4(0.9f, 0.1f, 0.1f, 1.0f), true);
    // Without shadows drawCalls holds the picture's calls alone, so the count below is one per
    // material.
    m->castShadows = false;
  }
  auto lit = std::make_shared<Material>();
  lit->shine = 0.5f;  // unlike the posts' plain white
  auto glow = std::make_shared<Material>();
  glow->unlit = true;
  for (int i = 0; i < 4; ++i) {
    MeshRenderer* m = Shape("Sign", MeshShape::Box, Vec3(-2.0f + i, 2.0f, 1.0f), Vec4(0.1f, 0.2f, 0.9f, 1.0f), true);
    // Signs 0 and 1 share one material, 2 and 3 the other: with the posts' that makes three.
    m->setSharedMaterial(i < 2 ? lit : glow);
    m->castShadows = false;
  }
  Pixels8 px = Draw("render_static.png");
  // The posts (one material, two meshes) and the signs (two more materials).
  EXPECT_EQ(renderer->stats().drawCalls, 3);
  EXPECT_GT(CountNear(px, Vec3(-3.0f, 0.5f, 1.0f), 2, Reddish), 4);
  // This is sign 3, at x = -2 + 3, so the unlit material is looked at too.
  EXPECT_GT(CountNear(px, Vec3(1.0f, 2.0f, 1.0f), 2, Bluish), 4);
  // Drawn again unchanged: the same calls, the same picture.
  EXPECT_EQ(Draw("render_static_again.png"), px);
}

TEST_F(RenderSceneTest, ASkinnedMeshFollowsItsAnimatorsPoseAndAHiddenSlotDrawsNothing) {
  GameObject* g = scene->CreateGameObject("Stick");
  auto* stick = g->AddComponent<Stick>();
  Pixels8 px = Draw("render_stick_rest.png");
  EXPECT_GT(CountNear(px, Vec3(0.0f, 1.5f, 0.0f), 3, Reddish), 10) << "no animator: the arm up, at rest";
  // The animator's clip turns the arm a quarter toward the right (+x).
  auto* a = g->AddComponent<Animator>();
  ASSERT_TRUE(a->SetController("animation/point.controller.json"));
  px = Draw("render_stick_posed.png");
  EXPECT_GT(CountNear(px, Vec3(0.5f, 1.0f, 0.0f), 3, Reddish), 10) << "the arm out to the right";
  // Looks at 1.7, not 1.5: the turned block is 0.3 thick around y = 1 and reaches up to 1.15, well
  // below the square looked at.
  EXPECT_EQ(CountNear(px, Vec3(0.0f, 1.7f, 0.0f), 3, Reddish), 0) << "and no longer up";
  EXPECT_GT(CountNear(px, Vec3(0.0f, 0.5f, 0.0f), 3, Reddish), 10) << "the root's block stays";
  // Zero alpha hides the slot. The animator stays, so the block would otherwise still show at its
  // posed place.
  stick->palette.colors[1] = Vec4(0.0f);
  px = Draw("render_stick_hidden.png");
  EXPECT_EQ(CountNear(px, Vec3(0.5f, 1.0f, 0.0f), 3, Reddish), 0) << "slot 1 hidden";
  EXPECT_GT(CountNear(px, Vec3(0.0f, 0.5f, 0.0f), 3, Reddish), 10) << "slot 0 still there";
}
