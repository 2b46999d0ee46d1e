// The match drawn offscreen: a tripped player's injury panel over him, turned
// to the camera, and the crowd in the stands moving from one second to the next.
// Set RENDER_TEST_OUTPUT to a folder to look at the frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game_test_support.h"
#include "platform/hud/hud_layer.h"
#include "platform/render/camera.h"
#include "platform/render/fonts.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_components.h"
#include "player/player_controller.h"
#include "ui/player_ui.h"

using namespace football;
using engine::Vec3;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

class OverheadRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (engine::fonts::HudFont().empty())
      GTEST_SKIP() << "fontconfig finds no HUD font (package " << engine::fonts::kPackage << ")";
    std::string why;
    context = engine::OffscreenContext::Create(kWidth, kHeight, &why);
    if (!context) GTEST_SKIP() << "no OpenGL ES 3.0 here, so nothing can be drawn: " << why;
    hud = engine::HudLayer::Create(engine::fonts::HudFont().c_str(), &why);
    ASSERT_TRUE(hud && hud->InitRenderer(&why)) << why;
    eng = test::MakeGameEngine();
    engine::Screen::SetSize(kWidth, kHeight);  // the engine's screen
    renderer = std::make_unique<engine::SceneRenderer>(&eng->assets(), engine::SceneRenderer::Settings{1024, true});
    ASSERT_TRUE(renderer->Init(&why)) << why;
    scene = &eng->LoadScene("MathController");
  }
  void TearDown() override {
    hud.reset();
    renderer.reset();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) eng->Frame(1.0f / 60.0f);
  }
  std::vector<std::uint8_t> Draw(const char* name) {
    engine::Camera* cam = engine::Camera::main();
    context->MakeCurrent();
    renderer->Render(*scene, cam, kWidth, kHeight, 1.0f / 60.0f);
    hud->SetDisplay(engine::Vec2(kWidth, kHeight), 1.0f / 60.0f);
    hud->BeginFrame();
    hud->Draw(*scene, cam, renderer->textures());
    hud->EndFrame();
    auto px = context->ReadPixels();
    if (const char* dir = std::getenv("RENDER_TEST_OUTPUT"))
      engine::SavePng(std::string(dir) + "/" + name, kWidth, kHeight, px);
    return px;
  }
  // Pixels in the box of half-size `r` around a screen point that `want` accepts.
  template <class F>
  static int Count(const std::vector<std::uint8_t>& px, Vec3 at, int r, F want) {
    int n = 0;
    for (int y = static_cast<int>(at.y) - r; y <= static_cast<int>(at.y) + r; ++y)
      for (int x = static_cast<int>(at.x) - r; x <= static_cast<int>(at.x) + r; ++x) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        const std::uint8_t* c = px.data() + (static_cast<std::size_t>(y) * kWidth + x) * 4;
        n += want(c[0], c[1], c[2]);
      }
    return n;
  }

  std::unique_ptr<engine::OffscreenContext> context;
  std::unique_ptr<engine::HudLayer> hud;
  std::unique_ptr<engine::SceneRenderer> renderer;
  std::unique_ptr<engine::Engine> eng;
  engine::Scene* scene = nullptr;
};

}  // namespace

TEST_F(OverheadRender, ATrippedPlayerShowsHisTimerPanelFacingTheCamera) {
  // Where the ball goes the following camera would go too.
  test::HoldCameraLookingNorth();
  Step(40);
  // A blue shirt on green grass, so the panel's red cross stands out.
  PlayerController* p = scene->Find("B_5")->GetComponent<PlayerController>();
  p->transform().setPosition({6.0f, 0.0f, -18.0f});
  p->Locomotion()->SetTrip();
  Step(60);
  auto* ui = p->GetComponent<PlayerUI>();
  ASSERT_TRUE(ui->canvas->activeInHierarchy());
  const engine::Transform& eye = engine::Camera::main()->transform();
  const engine::Transform& canvas = ui->canvas->transform();
  EXPECT_GT(engine::math::Dot(canvas.forward(), eye.forward()), 0.99f) << "turned to the camera";

  auto px = Draw("tripped_player.png");
  // The panel stands on its canvas point and rises its height in canvas units.
  float height = ui->canvas->GetComponent<engine::RectTransform>()->sizeDelta.y * canvas.localScale().y;
  Vec3 mid = engine::Camera::main()->WorldToScreenPoint(canvas.position() + eye.up() * (0.5f * height));
  auto red = [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; };
  auto yellow = [](int r, int g, int b) { return r > 200 && g > 150 && b < 80; };
  EXPECT_GT(Count(px, mid, 12, red), 10) << "the red cross of the injury icon";
  EXPECT_GT(Count(px, mid, 12, yellow), 5) << "the time left sweeping round it";

  // Up again, the panel is gone.
  Step(6 * 60);
  px = Draw("stood_up.png");
  EXPECT_EQ(Count(px, mid, 12, red), 0);
}

TEST_F(OverheadRender, TheCrowdMovesFromOneSecondToTheNext) {
  // Looking across at the north stand.
  test::HoldCameraLookingNorth();
  Step(30);
  auto before = Draw("crowd_before.png");
  Step(60);
  auto after = Draw("crowd_after.png");
  // The far stand's seats fill the band under its roof across the top of the frame.
  engine::Camera* cam = engine::Camera::main();
  Vec3 stand = cam->WorldToScreenPoint({0.0f, 4.0f, 34.0f + 8.0f + 5.0f});
  int changed = 0, looked = 0;
  for (int y = static_cast<int>(stand.y) - 6; y <= static_cast<int>(stand.y) + 6; ++y)
    for (int x = 40; x < kWidth - 40; ++x) {
      std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
      ++looked;
      changed += std::abs(before[i] - after[i]) + std::abs(before[i + 1] - after[i + 1]) > 40;
    }
  // A still crowd changes none of them (the rest of the frame stands still too).
  EXPECT_GT(changed, looked / 50) << changed << " of " << looked << " pixels changed";
}
