// The game window on a real X server (CTest runs these under Xvfb, which has
// no window manager): what the window system really does with the window.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/render/screen.h"
#include "platform/window/window_system.h"

using namespace engine;

namespace {
class WindowOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("FOOTBALL_X_TESTS") || !std::getenv("DISPLAY"))
      GTEST_SKIP() << "run by CTest on a virtual X server (FOOTBALL_X_TESTS=1)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }
  static void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) {
      engine.Frame(1.0f / 60.0f);
      SDL_Delay(16);
    }
  }
};
}  // namespace

// With nobody to carry a full-screen request out, SDL says the window is the
// screen's size while it stays as it was: the picture was laid out for the
// screen inside the small window, and the wrong size was kept for later.
TEST_F(WindowOnX, FullScreenThatIsNotGrantedCoversTheScreenAndComesBackToTheWindowsSize) {
  Engine engine;
  WindowSystem::Options o;
  o.width = 800;
  o.height = 450;
  o.vsync = false;
  o.fitToScreen = false;
  o.shadowMapSize = 256;
  std::string why;
  auto opened = WindowSystem::Open(engine, o, &why);
  ASSERT_NE(opened, nullptr) << why;
  WindowSystem* window = opened.get();
  engine.AddSystem(std::move(opened));
  Frames(engine, 5);
  SDL_Rect screen{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);

  window->SetFullscreen(true);
  Frames(engine, 60);
  EXPECT_TRUE(window->fullscreen());
  EXPECT_EQ(Screen::width(), screen.w);
  EXPECT_EQ(Screen::height(), screen.h);
  std::optional<WindowSize> real = window->realSize();
  ASSERT_TRUE(real) << "an X window's size can be asked";
  EXPECT_EQ(real->w, screen.w) << "the window really covers the screen";
  EXPECT_EQ(real->h, screen.h);

  window->SetFullscreen(false);
  Frames(engine, 10);
  EXPECT_FALSE(window->fullscreen());
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::height(), 450);
  EXPECT_EQ(window->windowedWidth(), 800) << "the window's own size is kept for later";
  EXPECT_EQ(window->windowedHeight(), 450);
  real = window->realSize();
  ASSERT_TRUE(real);
  EXPECT_EQ(real->w, 800);
}
