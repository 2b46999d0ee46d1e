// Drawables, cameras, lights, materials and UI items read from scene files.
#include <gtest/gtest.h>

#include "temp_assets.h"

#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/register.h"
#include "platform/render/camera.h"
#include "platform/render/figure_renderer.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/venue_renderers.h"
#include "platform/ui/ui_components.h"

using namespace engine;

namespace {

class RenderComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlatformTypes();
    root = std::filesystem::temp_directory_path() / ("render_components_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "materials");
    std::filesystem::create_directories(root / "pictures");
    for (const char* p : {"pictures/crowd0.png", "pictures/crowd1.png"}) std::ofstream(root / p) << test::PngHeader(4, 4);
    Write("materials/crowd.json",
          R"({"type": "Material", "color": [1, 0.5, 0.5, 1], "textures": {"_MainTexture": "pictures/crowd0.png"}})");
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  std::string LoadError(Engine& e, const std::string& name) {
    try {
      e.LoadScene(name);
    } catch (const engine::LoadError& err) {
      return err.what();
    }
    return "";
  }
  std::filesystem::path root;
};

}  // namespace

TEST_F(RenderComponentsTest, EveryDrawableReadsItsFields) {
  Write("scenes/Looks.json", R"({"name": "Looks", "objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [
      {"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.5, "farClipPlane": 300, "isMain": true}]},
    {"name": "Sun", "components": [{"type": "Light", "intensity": 0.8, "shadows": false, "color": [1, 1, 0.9, 1]}]},
    {"name": "Ball", "components": [{"type": "MeshRenderer", "shape": "Sphere", "size": [0.22, 0.22, 0.22],
      "pattern": "Panels", "castShadows": false}, {"type": "RollingSphere", "radius": 0.11}]},
    {"name": "StandA", "components": [{"type": "StandRenderer", "rows": 9, "material": "materials/crowd.json"}]},
    {"name": "StandB", "components": [{"type": "StandRenderer", "material": "materials/crowd.json"}]},
    {"name": "Pitch", "components": [{"type": "PitchRenderer", "length": 100, "width": 64, "stripes": 10}]},
    {"name": "Goal", "components": [{"type": "GoalRenderer", "width": 5, "depth": 1.5}]},
    {"name": "Player", "components": [{"type": "FigureRenderer", "shirtColor": [0, 0, 1, 1], "number": 9,
      "height": 1.7}]},
    {"name": "Hud", "components": [{"type": "Canvas", "matchWidthOrHeight": 1, "referenceResolution": [800, 600]}],
     "children": [{"name": "Gauge", "components": [{"type": "RectTransform", "sizeDelta": [10, 20]},
       {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.25,
        "fillOrigin": 2, "fillClockwise": false}]}]}
  ]})");
  Engine e(EngineConfig{root.string(), "", 1});
  Scene& s = e.LoadScene("Looks");
  auto* cam = s.Find("Cam")->GetComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 45.0f);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 300.0f);
  auto* sun = s.Find("Sun")->GetComponent<Light>();
  EXPECT_FALSE(sun->shadows);
  EXPECT_FLOAT_EQ(sun->intensity, 0.8f);
  auto* ball = s.Find("Ball")->GetComponent<MeshRenderer>();
  EXPECT_EQ(ball->shape, MeshShape::Sphere);
  EXPECT_EQ(ball->pattern, SurfacePattern::Panels);
  EXPECT_FALSE(ball->castShadows);
  EXPECT_EQ(s.Find("Pitch")->GetComponent<PitchRenderer>()->stripes, 10);
  EXPECT_FLOAT_EQ(s.Find("Goal")->GetComponent<GoalRenderer>()->depth, 1.5f);
  auto* player = s.Find("Player")->GetComponent<FigureRenderer>();
  EXPECT_EQ(player->number, 9);
  EXPECT_FLOAT_EQ(player->height, 1.7f);
  auto* img = s.Find("Hud/Gauge")->GetComponent<Image>();
  EXPECT_EQ(img->type, ImageType::Filled);
  EXPECT_EQ(img->fillMethod, FillMethod::Radial360);
  EXPECT_EQ(img->fillOrigin, 2);
  EXPECT_FALSE(img->fillClockwise);
  EXPECT_FLOAT_EQ(s.Find("Hud")->GetComponent<Canvas>()->matchWidthOrHeight, 1.0f);

  // Renderers naming one material file share it: a new texture shows on both.
  auto* a = s.Find("StandA")->GetComponent<StandRenderer>();
  auto* b = s.Find("StandB")->GetComponent<StandRenderer>();
  ASSERT_TRUE(a->sharedMaterial());
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
  EXPECT_EQ(a->sharedMaterial()->mainTexture()->path(), "pictures/crowd0.png");
  a->sharedMaterial()->SetTexture(Material::kMainTexture, std::make_shared<Texture>("pictures/crowd1.png"));
  EXPECT_EQ(b->sharedMaterial()->GetTexture("_MainTexture")->path(), "pictures/crowd1.png");
  // One without a material file gets its own.
  auto* pitch = s.Find("Pitch")->GetComponent<PitchRenderer>();
  EXPECT_TRUE(pitch->sharedMaterial());
  EXPECT_NE(pitch->sharedMaterial(), a->sharedMaterial());
}

TEST_F(RenderComponentsTest, BadValuesNameTheFileAndTheField) {
  struct Case {
    const char* component;
    const char* expect;
  } cases[] = {
      {R"({"type": "MeshRenderer", "shape": "Donut"})", "unknown value \"Donut\""},
      {R"({"type": "StandRenderer", "material": "materials/none.json"})", "materials/none.json"},
      {R"({"type": "Image", "sprite": "pictures/missing.png"})", "no picture file \"pictures/missing.png\""},
      {R"({"type": "FigureRenderer", "shirt": [1, 0, 0, 1]})", "shirt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    Write("scenes/Bad.json", std::string(R"({"name": "Bad", "objects": [{"name": "X", "components": [)") +
                                 c.component + "]}]}");
    Engine e(EngineConfig{root.string(), "", 1});
    std::string err = LoadError(e, "Bad");
    EXPECT_NE(err.find("scenes/Bad.json"), std::string::npos) << err;
    EXPECT_NE(err.find(c.expect), std::string::npos) << err;
  }
}
