// The HUD drawn offscreen: screen-space canvases laid out and scaled to the
// display, world-space canvases where they stand, and buttons that click.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/hud/hud_layer.h"
#include "platform/render/camera.h"
#include "platform/render/fonts.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_components.h"

using namespace engine;

namespace {

// Draws canvases and overlays into an offscreen OpenGL ES context and judges them by the colour of
// single pixels, then plays pointer presses through the HUD to see which ones become clicks. SetUp
// creates the context, then the HUD and the scene renderer that draw into it. Frame runs one whole
// frame and returns its pixels, and At picks one of them. This size is shared by the context,
// Screen and the HUD's display, so points computed from it can be used directly as pixel
// positions.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Stands at the far end of a button click. Reflect ties the message name "OnPressed" to Pressed,
// which lets a Button reach it by that string, and the counter shows how often it arrived.
class Receiver : public Component {
 public:
  int presses = 0;
  void Pressed() { ++presses; }
  static void Reflect(TypeBuilder<Receiver>& b) { b.Message("OnPressed", &Receiver::Pressed); }
};

struct Rgb {
  int r, g, b;
};

class RenderHudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs for each test, but the initialiser of a local static runs once per process, so
    // the type is registered a single time.
    static bool registered = [] {
      TypeRegistry::Get().RegisterComponent<Receiver>("HudTestReceiver");
      return true;
    }();
    (void)registered;
    // A machine without the font or without OpenGL ES 3.0 skips the tests instead of failing them.
    // GoogleTest still calls TearDown after a skip, so that must cope with members that were never
    // created.
    if (fonts::HudFont().empty()) GTEST_SKIP() << "fontconfig finds no HUD font (package " << fonts::kPackage << ")";
    std::string why;
    context = OffscreenContext::Create(kWidth, kHeight, &why);
    if (!context) GTEST_SKIP() << "no OpenGL ES 3.0 here, so nothing can be drawn: " << why;
    Screen::SetSize(kWidth, kHeight);
    hud = HudLayer::Create(fonts::HudFont().c_str(), &why);
    ASSERT_TRUE(hud) << why;
    ASSERT_TRUE(hud->InitRenderer(&why)) << why;
    // The renderer is given a pointer to the engine's assets, so the engine has to outlive it; it
    // is declared first and so destroyed last.
    renderer = std::make_unique<SceneRenderer>(&engine.assets(), SceneRenderer::Settings{256, false});
    ASSERT_TRUE(renderer->Init(&why)) << why;
  }
  void TearDown() override {
    // Both are released while the context they drew with still exists. Resetting an empty
    // unique_ptr does nothing, which covers a skipped SetUp.
    hud.reset();
    renderer.reset();
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }

  // One frame with the pointer at `at`, pressed or not.
  std::vector<std::uint8_t> Frame(Scene& scene, Camera* cam, Vec2 at, bool down) {
    context->MakeCurrent();
    // The scene is drawn first so that the HUD lands on top of it.
    renderer->Render(scene, cam, kWidth, kHeight, 1.0f / 60.0f);
    hud->SetDisplay(Vec2(kWidth, kHeight), 1.0f / 60.0f);
    // The pointer state goes in before BeginFrame. A click takes two calls of Frame, one with the
    // button down and one with it up.
    hud->SetPointer(at, down);
    hud->BeginFrame();
    hud->Draw(scene, cam, renderer->textures());
    hud->EndFrame();
    return context->ReadPixels();
  }
  static Rgb At(const std::vector<std::uint8_t>& px, Vec2 p) {
    // Rows of kWidth pixels, four bytes each, counted from the top: point (40, 210) starts at byte
    // (210 * 320 + 40) * 4 = 268960. Fractions are cut off and alpha is left out. The point must
    // lie inside the picture.
    const std::uint8_t* c = px.data() + (static_cast<std::size_t>(p.y) * kWidth + static_cast<std::size_t>(p.x)) * 4;
    return {c[0], c[1], c[2]};
  }
  GameObject* Item(Scene& s, GameObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size, Vec4 color) {
    GameObject* g = s.CreateGameObject(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    // With both anchors and the pivot at one spot, the size is exactly sizeDelta and pos is the
    // offset from that spot. Blue uses (1, 1) and (-20, -20), so its top right corner sits 20
    // units in from the canvas corner.
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    g->AddComponent<Image>()->color = color;
    return g;
  }

  Engine engine;
  std::unique_ptr<OffscreenContext> context;
  std::unique_ptr<HudLayer> hud;
  std::unique_ptr<SceneRenderer> renderer;
};

}  // namespace

TEST_F(RenderHudTest, CanvasesAreLaidOutScaledAndButtonsClick) {
  Scene& s = engine.NewScene("Hud");
  GameObject* camObj = s.CreateGameObject("Camera");
  camObj->setTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->backgroundColor = Vec4(0.0f, 0.0f, 0.0f, 1.0f);

  // Laid out for twice the display: everything comes out at half size.
  GameObject* canvasObj = s.CreateGameObject("Canvas");
  auto* canvas = canvasObj->AddComponent<Canvas>();
  // 640 x 480 units on a 320 x 240 display give a scale of 0.5, so a 120 x 80 item covers 60 x 40
  // pixels and an offset of 20 becomes 10.
  canvas->referenceResolution = Vec2(2 * kWidth, 2 * kHeight);
  Item(s, canvasObj, "Red", Vec2(0.0f, 0.0f), Vec2(20.0f, 20.0f), Vec2(120.0f, 80.0f), Vec4(1, 0, 0, 1));
  GameObject* buttonObj =
      Item(s, canvasObj, "Blue", Vec2(1.0f, 1.0f), Vec2(-20.0f, -20.0f), Vec2(120.0f, 80.0f), Vec4(0, 0, 1, 1));
  GameObject* receiverObj = s.CreateGameObject("Receiver");
  auto* receiver = receiverObj->AddComponent<Receiver>();
  auto* button = buttonObj->AddComponent<Button>();
  button->target = receiverObj;
  button->message = "OnPressed";
  // A disabled image is not drawn.
  Item(s, canvasObj, "Hidden", Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(40.0f), Vec4(0, 1, 0, 1))
      ->GetComponent<Image>()
      ->setEnabled(false);
  // A world-space canvas two metres across, ten in front of the camera.
  GameObject* worldObj = s.CreateGameObject("Overhead");
  auto* world = worldObj->AddComponent<Canvas>();
  world->renderMode = CanvasMode::WorldSpace;
  // At 100 pixels per unit, the 200 x 100 rectangle below measures 2 by 1 in the world.
  world->pixelsPerUnit = 100.0f;
  worldObj->AddComponent<RectTransform>()->sizeDelta = Vec2(200.0f, 100.0f);
  worldObj->transform().setPosition(Vec3(-2.0f, 1.0f, 10.0f));
  GameObject* panel = s.CreateGameObject("Panel", worldObj);
  auto* prt = panel->AddComponent<RectTransform>();
  // Anchors at opposite corners with no extra size stretch the panel over its whole parent, so the
  // entire canvas shows yellow.
  prt->anchorMin = Vec2(0.0f);
  prt->anchorMax = Vec2(1.0f);
  prt->sizeDelta = Vec2(0.0f);
  panel->AddComponent<Image>()->color = Vec4(1, 1, 0, 1);

  // Bottom left, 10 points in, 60 x 40 (the display's y counts down).
  const Vec2 redCentre(10.0f + 30.0f, kHeight - 10.0f - 20.0f);
  // Comes to (280, 30), with red at (40, 210). Canvas y counts up and display y down, so the item
  // anchored at the top has the small y.
  const Vec2 blueCentre(kWidth - 10.0f - 30.0f, 10.0f + 20.0f);
  auto px = Frame(s, cam, Vec2(0.0f), false);
  // Saves the picture for a look by eye only if the variable names a folder; the checks do not
  // depend on it.
  if (const char* dir = std::getenv("RENDER_TEST_OUTPUT"))
    SavePng(std::string(dir) + "/render_hud.png", kWidth, kHeight, px);
  Rgb red = At(px, redCentre), blue = At(px, blueCentre);
  EXPECT_GT(red.r, 200);
  EXPECT_LT(red.g + red.b, 40);
  EXPECT_GT(blue.b, 200);
  EXPECT_LT(blue.r + blue.g, 40);
  EXPECT_LT(At(px, redCentre + Vec2(40.0f, 0.0f)).r, 60);        // the red box ends at 70
  EXPECT_LT(At(px, Vec2(kWidth / 2.0f, kHeight / 2.0f)).g, 60);  // the hidden image
  Vec3 w = cam->WorldToScreenPoint(worldObj->transform().position());
  Rgb yellow = At(px, Vec2(w));
  EXPECT_GT(yellow.r, 200);
  EXPECT_GT(yellow.g, 200);
  EXPECT_LT(yellow.b, 60);
  EXPECT_LT(At(px, Vec2(w) + Vec2(0.0f, 20.0f)).r, 60);  // half a metre down is 16 points at 10 m

  // Press and release over the button: one click, handed out once.
  Frame(s, cam, blueCentre, true);
  // A press alone is not yet a click; it takes the release.
  EXPECT_TRUE(hud->TakeClicks().empty());
  Frame(s, cam, blueCentre, false);
  auto clicks = hud->TakeClicks();
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].get(), button);
  // The HUD only reports the button. The message goes out when the caller invokes Click, so the
  // count reaches 1 here.
  clicks[0]->Click();
  EXPECT_EQ(receiver->presses, 1);
  EXPECT_TRUE(hud->TakeClicks().empty());
  // Pressed over it but released elsewhere, or pressed elsewhere: no click.
  Frame(s, cam, blueCentre, true);
  // Releasing over red ends the first gesture, and the next press starts the second one there. The
  // single check after both covers the two cases.
  Frame(s, cam, redCentre, false);
  Frame(s, cam, redCentre, true);
  Frame(s, cam, blueCentre, false);
  EXPECT_TRUE(hud->TakeClicks().empty());
  // A button that is not interactable does not click.
  button->interactable = false;
  Frame(s, cam, blueCentre, true);
  Frame(s, cam, blueCentre, false);
  EXPECT_TRUE(hud->TakeClicks().empty());
}

TEST_F(RenderHudTest, OverlaysDrawOnTop) {
  Scene& s = engine.NewScene("Overlay");
  GameObject* camObj = s.CreateGameObject("Camera");
  camObj->setTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->backgroundColor = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  // The expectation inside the callback runs while Frame draws. The returned id is what removes
  // the overlay later.
  int id = hud->AddOverlay([](OverlayPainter& p) {
    EXPECT_EQ(p.size(), Vec2(kWidth, kHeight));
    p.FillCircle(Vec2(100.0f, 100.0f), 20.0f, Vec4(0, 1, 0, 1));
  });
  auto px = Frame(s, cam, Vec2(0.0f), false);
  EXPECT_GT(At(px, Vec2(100.0f, 100.0f)).g, 200);
  hud->RemoveOverlay(id);
  // Nothing else in this scene is green and the background is black, so a low green value means
  // the circle is no longer drawn.
  px = Frame(s, cam, Vec2(0.0f), false);
  EXPECT_LT(At(px, Vec2(100.0f, 100.0f)).g, 60);
}
