// The game window on SDL's offscreen video driver (no display needed): its
// events reach the listeners and the engine, its frames are drawn and saved.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <stb/stb_image.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/hud/live_editor.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen.h"
#include "platform/window/window_system.h"

using namespace engine;

namespace {

// Mesa's software driver keeps a little memory of the window's GL context for
// good and is unloaded before the leak checker looks, which then cannot tell
// whose the memory is. Kept loaded, the leak carries the driver's name, and
// the sanitizer run's suppression (tests/lsan.supp) names only that driver.
void KeepGlDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

class RenderWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No real window opens, whatever display this runs on.
    const char* old = std::getenv("SDL_VIDEODRIVER");
    if (old) previous_ = old;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  void TearDown() override {
    if (previous_.empty())
      unsetenv("SDL_VIDEODRIVER");
    else
      setenv("SDL_VIDEODRIVER", previous_.c_str(), 1);
  }
  WindowSystem::Options Small(bool offscreen) {
    WindowSystem::Options o;
    o.width = 320;
    o.height = 240;
    o.vsync = false;
    o.allowOffscreen = offscreen;
    o.shadowMapSize = 256;
    return o;
  }
  // The window, added to the engine's systems; none (with the reason) where
  // no window with OpenGL ES 3.0 can be had here.
  static WindowSystem* OpenInto(Engine& engine, const WindowSystem::Options& o, std::string& why) {
    auto opened = WindowSystem::Open(engine, o, &why);
    if (!opened) return nullptr;
    KeepGlDriversLoaded();
    WindowSystem* window = opened.get();
    engine.AddSystem(std::move(opened));
    return window;
  }
  static void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }

 private:
  std::string previous_;
};

}  // namespace

TEST_F(RenderWindowTest, AnInteractiveWindowNeedsADisplay) {
  Engine engine;
  std::string why;
  EXPECT_EQ(WindowSystem::Open(engine, Small(false), &why), nullptr);
  EXPECT_NE(why.find("no display"), std::string::npos) << why;
}

TEST_F(RenderWindowTest, EventsReachListenersAndFramesAreSaved) {
  Engine engine;
  std::string why;
  WindowSystem* window = OpenInto(engine, Small(true), why);
  if (!window) GTEST_SKIP() << "no window with OpenGL ES 3.0 here: " << why;
  EXPECT_EQ(Screen::width(), 320);
  EXPECT_EQ(Screen::height(), 240);

  Scene& scene = engine.NewScene("Window");
  GameObject* camObj = scene.CreateGameObject("Camera");
  camObj->setTag("MainCamera");
  camObj->AddComponent<Camera>()->backgroundColor = Vec4(0, 0, 0, 1);
  GameObject* box = scene.CreateGameObject("Box");
  box->transform().setPosition(Vec3(0.0f, 0.0f, 5.0f));
  auto* mesh = box->AddComponent<MeshRenderer>();
  mesh->color = Vec4(1, 0, 0, 1);
  mesh->unlit = true;

  std::vector<Uint32> seen;
  window->AddEventListener([&](const SDL_Event& e) { seen.push_back(e.type); });
  PushKey(SDLK_F3);
  engine.Frame(1.0f / 60.0f);
  EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<Uint32>(SDL_KEYDOWN)), seen.end());
  EXPECT_TRUE(window->statsShown());
  PushKey(SDLK_F3);
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(window->statsShown());

  const std::string path =
      (std::filesystem::temp_directory_path() / ("render_window_" + std::to_string(::getpid()) + ".png")).string();
  window->RequestScreenshot(path);
  engine.Frame(1.0f / 60.0f);
  ASSERT_TRUE(window->screenshotWritten());
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  const unsigned char* mid = px + (static_cast<std::size_t>(h / 2) * w + w / 2) * 3;
  EXPECT_GT(mid[0], 200);  // the red box in the middle
  EXPECT_LT(mid[1], 40);
  const unsigned char* corner = px;
  EXPECT_LT(corner[0], 40);  // the black background around it
  stbi_image_free(px);
  std::filesystem::remove(path);
  EXPECT_EQ(window->renderedFrames(), 3);
  EXPECT_GT(window->renderMsAverage(), 0.0);

  // Closing the window asks the engine to quit.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(RenderWindowTest, ABrokenIconIsSaidByNameAndTheWindowOpensWithout) {
  const auto root = std::filesystem::temp_directory_path() / ("render_window_icon_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "icons");
  std::filesystem::copy_file(std::filesystem::path(FOOTBALL_ASSET_DIR) / "icons" / "football_64.png",
                             root / "icons" / "good.png");
  std::ofstream(root / "icons" / "broken.png") << "not a picture";
  for (const char* icon : {"icons/good.png", "icons/broken.png"}) {
    std::string said;
    auto old = log::SetSink([&](log::Level level, const std::string& m) {
      if (level != log::Level::Info) said += m + "\n";
    });
    Engine engine(EngineConfig{root.string(), "", 1});
    WindowSystem::Options o = Small(true);
    o.icon = icon;
    std::string why;
    auto window = WindowSystem::Open(engine, o, &why);
    log::SetSink(std::move(old));
    if (!window) GTEST_SKIP() << "no window with OpenGL ES 3.0 here: " << why;
    KeepGlDriversLoaded();
    if (std::string(icon) == "icons/good.png")
      EXPECT_EQ(said, "");
    else
      EXPECT_NE(said.find("the window's icon cannot be shown: icons/broken.png: not a picture"), std::string::npos)
          << said;
  }
  std::filesystem::remove_all(root);
}

// A window never opens or grows past the screen's free part: every size asked
// for (the stored one, one chosen in the options) is fitted, shape kept.
TEST_F(RenderWindowTest, EverySizeAskedForIsFittedToTheScreen) {
  Engine engine;
  WindowSystem::Options o = Small(true);
  o.fitToScreen = true;
  o.usableScreen = ScreenRect{0, 0, 1280, 800};
  o.width = 1600;
  o.height = 900;
  std::string why;
  WindowSystem* window = OpenInto(engine, o, why);
  if (!window) GTEST_SKIP() << "no window with OpenGL ES 3.0 here: " << why;
  auto fits = [&](const char* what) {
    engine.Frame(1.0f / 60.0f);
    EXPECT_LE(Screen::width() + kTypicalFrame.left + kTypicalFrame.right, 1280) << what;
    EXPECT_LE(Screen::height() + kTypicalFrame.top + kTypicalFrame.bottom, 800) << what;
    EXPECT_EQ(window->windowedWidth(), Screen::width()) << what;
  };
  fits("opened at 1600 x 900");
  EXPECT_NEAR(static_cast<float>(Screen::width()) / Screen::height(), 16.0f / 9.0f, 0.01f);
  Screen::SetResolution(1920, 1080);
  fits("asked for 1920 x 1080");
  EXPECT_GT(Screen::width(), 1200) << "as large as fits";
  Screen::SetResolution(405, 720);
  fits("asked for a phone held upright");
  EXPECT_EQ(Screen::width(), 405) << "a size that fits is kept";
  EXPECT_EQ(Screen::height(), 720);
}

// The inspector's pause is its own: closing the inspector lets the game go
// on, and what was pressed while the game stood still does not act later.
TEST_F(RenderWindowTest, TheInspectorsPauseEndsWithItAndPressesMeanwhileAreNobodys) {
  Engine engine;
  std::string why;
  WindowSystem* window = OpenInto(engine, Small(true), why);
  if (!window) GTEST_SKIP() << "no window with OpenGL ES 3.0 here: " << why;
  std::vector<Uint32> heard;
  window->AddEventListener([&](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) heard.push_back(e.type);
  });
  PushKey(SDLK_F1);
  engine.Frame(1.0f / 60.0f);
  LiveEditor& inspector = window->inspector();
  ASSERT_TRUE(inspector.open());
  inspector.SetPaused(true);
  heard.clear();
  SDL_Event up{};
  up.type = SDL_KEYUP;
  up.key.keysym.sym = SDLK_SPACE;
  PushKey(SDLK_SPACE);
  SDL_PushEvent(&up);
  window->Idle(engine);
  EXPECT_EQ(heard, std::vector<Uint32>{SDL_KEYUP}) << "the release is heard, the press is not";
  PushKey(SDLK_F1);
  window->Idle(engine);
  EXPECT_FALSE(inspector.open());
  EXPECT_FALSE(inspector.paused()) << "closed, the inspector holds nothing";
}
