// Drawables, cameras, lights, materials and UI items read from scene files.
#include <gtest/gtest.h>

#include "temp_assets.h"

#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/register.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_components.h"

using namespace engine;

namespace {

// Loads small scene files and compares the components they produce, or the error they raise, with
// what the JSON says. SetUp builds a temporary asset folder holding two pictures and two
// materials; a test adds its own scene there and points an Engine at the folder through root. The
// materials and pictures are found by paths relative to that folder, so they must be written
// before the scene is loaded. TearDown deletes the whole folder.
class RenderComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlatformTypes();
    // The process id keeps test processes running side by side out of each other's files. Tests
    // within one process reuse the name, which works because TearDown removes the folder each
    // time.
    root = std::filesystem::temp_directory_path() / ("render_components_" + std::to_string(::getpid()));
    // The folders come first because an ofstream does not create missing directories; a write into
    // one would fail without a sound.
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "materials");
    std::filesystem::create_directories(root / "pictures");
    // Two pictures, so that a test can swap a material's texture and tell the new one from the old
    // by its path.
    for (const char* p : {"pictures/crowd0.png", "pictures/crowd1.png"}) std::ofstream(root / p) << test::Png(4, 4);
    Write("materials/crowd.json",
          R"({"type": "Material", "color": [1, 0.5, 0.5, 1], "textures": {"_MainTexture": "pictures/crowd0.png"}})");
    // Only the error test uses this one: its surface value is one the loader must refuse.
    Write("materials/glass.json", R"({"type": "Material", "surface": "glass"})");
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a following LoadScene. An existing file is overwritten.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  // Catches LoadError alone; another kind of exception leaves the helper and fails the test.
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
  // Ball and Board name the same material file and Marker names none, which the sharing checks at
  // the end depend on. Most values are chosen to be told apart after loading, such as a fillOrigin
  // of 2.
  Write("scenes/Looks.json", R"({"name": "Looks", "objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [
      {"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.5, "farClipPlane": 300, "isMain": true}]},
    {"name": "Sun", "components": [{"type": "Light", "intensity": 0.8, "shadows": false, "color": [1, 1, 0.9, 1]}]},
    {"name": "Ball", "components": [{"type": "MeshRenderer", "shape": "Sphere", "size": [0.22, 0.22, 0.22],
      "castShadows": false, "static": true, "material": "materials/crowd.json"}, {"type": "RollingSphere", "radius": 0.11}]},
    {"name": "Board", "components": [{"type": "MeshRenderer", "shape": "Box", "material": "materials/crowd.json"}]},
    {"name": "Marker", "components": [{"type": "MeshRenderer", "shape": "Ring", "innerRadius": 0.6, "unlit": true}]},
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
  EXPECT_FALSE(ball->castShadows);
  // The JSON key is "static", a reserved word in C++, so the member has another name.
  EXPECT_TRUE(ball->isStatic);
  auto* marker = s.Find("Marker")->GetComponent<MeshRenderer>();
  EXPECT_TRUE(marker->unlit);
  EXPECT_FLOAT_EQ(marker->innerRadius, 0.6f);
  auto* img = s.Find("Hud/Gauge")->GetComponent<Image>();
  // In the file this is "imageType", because "type" already names the component's class there.
  EXPECT_EQ(img->type, ImageType::Filled);
  EXPECT_EQ(img->fillMethod, FillMethod::Radial360);
  EXPECT_EQ(img->fillOrigin, 2);
  EXPECT_FALSE(img->fillClockwise);
  EXPECT_FLOAT_EQ(s.Find("Hud")->GetComponent<Canvas>()->matchWidthOrHeight, 1.0f);

  // Renderers naming one material file share it: a new texture shows on both.
  auto* a = s.Find("Ball")->GetComponent<MeshRenderer>();
  auto* b = s.Find("Board")->GetComponent<MeshRenderer>();
  // Stops the test here if the material is missing, since the lines below dereference it.
  ASSERT_TRUE(a->sharedMaterial());
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
  EXPECT_EQ(a->sharedMaterial()->mainTexture()->path(), "pictures/crowd0.png");
  // Set through Ball's renderer and read through Board's. Writing with the constant and reading
  // with the literal also shows that both name the same slot.
  a->sharedMaterial()->SetTexture(Material::kMainTexture, std::make_shared<Texture>("pictures/crowd1.png"));
  EXPECT_EQ(b->sharedMaterial()->GetTexture("_MainTexture")->path(), "pictures/crowd1.png");
  // The second colour entry of crowd.json, still in place after the texture change.
  EXPECT_FLOAT_EQ(a->sharedMaterial()->color.y, 0.5f);
  // One without a material file gets its own.
  EXPECT_TRUE(marker->sharedMaterial());
  EXPECT_NE(marker->sharedMaterial(), a->sharedMaterial());
}

TEST_F(RenderComponentsTest, BadValuesNameTheFileAndTheField) {
  struct Case {
    const char* component;
    const char* expect;
  } cases[] = {
      {R"({"type": "MeshRenderer", "shape": "Donut"})", "unknown value \"Donut\""},
      {R"({"type": "MeshRenderer", "material": "materials/none.json"})", "materials/none.json"},
      {R"({"type": "MeshRenderer", "pattern": "Panels"})", "unknown field \"pattern\""},
      {R"({"type": "MeshRenderer", "material": "materials/glass.json"})", "unknown value \"glass\""},
      {R"({"type": "Image", "sprite": "pictures/missing.png"})", "no picture file \"pictures/missing.png\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // Wraps the component in a scene with a single object, so the fault under test is the only one
    // in the scene file.
    Write("scenes/Bad.json",
          std::string(R"({"name": "Bad", "objects": [{"name": "X", "components": [)") + c.component + "]}]}");
    Engine e(EngineConfig{root.string(), "", 1});
    std::string err = LoadError(e, "Bad");
    // The scene file must be named even when the fault lies in a file it refers to, as with
    // glass.json, whose own surface value is the bad one.
    EXPECT_NE(err.find("scenes/Bad.json"), std::string::npos) << err;
    EXPECT_NE(err.find(c.expect), std::string::npos) << err;
  }
}
