#pragma once
// The game window: an SDL2 window with an OpenGL ES 3.0 context, the scene
// renderer and the HUD. As an engine system it polls the window's events at
// the start of every frame (quit, resize, F11 full screen, F3 frame times,
// the HUD's input, then every event to the listeners, e.g. the input system)
// and draws the frame at its end.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/window/real_window_size.h"
#include "platform/window/window_fit.h"

union SDL_Event;

namespace engine {

class Button;
class HudLayer;
class LiveEditor;
class SceneRenderer;

class WindowSystem : public EngineSystem {
 public:
  struct Options {
    std::string title;  // empty: the engine's (EngineConfig::title)
    int width = 1280;
    int height = 720;
    bool vsync = true;
    // Accept SDL's offscreen video driver (screenshots without a display);
    // an interactive window needs a real display.
    bool allowOffscreen = false;
    bool fullscreen = false;
    // Shrink the window (shape kept) so that it and its title bar fit the
    // screen, when it opens and whenever a size is asked for; off for
    // screenshots, whose size is the picture's.
    bool fitToScreen = true;
    // The part of the screen that panels leave free; empty asks the display
    // (tests give a screen of their own).
    ScreenRect usableScreen{};
    int shadowMapSize = 2048;
    // A PNG in the asset folder shown as the window's icon; empty: none.
    std::string icon;
  };
  using EventListener = std::function<void(const SDL_Event&)>;

  // Opens the window; null with the reason when no window can be had here.
  static std::unique_ptr<WindowSystem> Open(Engine& engine, const Options& options, std::string* error);
  ~WindowSystem() override;

  // Every polled event goes to the listeners, in the order they were added,
  // before the systems added after the window begin their frame.
  int AddEventListener(EventListener listener);
  void RemoveEventListener(int id);

  void BeginFrame(Engine& engine) override;
  void Render(Engine& engine) override;
  // A frame of the window alone while the game stands still (the inspector
  // paused it, or it waits for something): its events are polled and it is
  // drawn, nothing else runs. Buttons clicked meanwhile do not act later;
  // with `relayClicks` the click relay sees them first (and may keep them).
  // While the inspector's pause holds the game, presses (keys, buttons,
  // clicks, fingers) are not handed on; releases are.
  void Idle(Engine& engine, bool relayClicks = false);
  // The live inspector, opened and closed with F1.
  LiveEditor& inspector() { return *inspector_; }

  // Saves the next drawn frame (with the HUD) as a PNG.
  void RequestScreenshot(const std::string& path);
  bool screenshotPending() const { return !screenshotPath_.empty(); }
  // Result of the last screenshot: true when written.
  bool screenshotWritten() const { return screenshotWritten_; }

  HudLayer& hud() { return *hud_; }
  // Sees the buttons clicked on the screen before they act, and may change
  // the list (a recording notes them, a replay drops them for its own).
  void SetClickRelay(std::function<void(std::vector<Ref<Button>>&)> relay) { clickRelay_ = std::move(relay); }
  // Full screen on the window's display. Where the window system does not
  // carry the request out (an X server without a window manager), the
  // window covers the screen instead, once that is seen.
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  // The size of the window when not in full screen (window pixels), fitted
  // to the screen's free part unless the window keeps its size.
  void SetWindowSize(int width, int height);
  int windowedWidth() const { return windowedSize_[0]; }
  // The size the window system really gives the window, where it can be asked.
  std::optional<WindowSize> realSize() const;
  int windowedHeight() const { return windowedSize_[1]; }
  void ToggleStats() { showStats_ = !showStats_; }
  bool statsShown() const { return showStats_; }
  // Average time of the render phase (scene and HUD, without the wait for
  // the display), ms; 0 before the first frame.
  double renderMsAverage() const { return renderFrames_ ? renderMsTotal_ / renderFrames_ : 0.0; }
  // The same over the last whole second (what F3 shows: the run's mean
  // would hide a change), ms; 0 before the first second.
  double renderMsLastSecond() const { return lastSecondMs_; }
  // Average time of a whole frame, from its input to the end of the buffer
  // swap (where a software renderer does most of its drawing), ms.
  double frameMsAverage() const { return renderFrames_ ? frameMsTotal_ / renderFrames_ : 0.0; }
  // What the scene renderer's frames took so far: draw calls (the shadow
  // map's included) at most and on average, and the most draw items.
  struct DrawTotals {
    int drawCallsMax = 0;
    double drawCallsSum = 0.0;
    int shadowDrawCallsMax = 0;
    int itemsMax = 0;
    long frames = 0;
    double drawCallsAverage() const { return frames ? drawCallsSum / static_cast<double>(frames) : 0.0; }
  };
  const DrawTotals& drawTotals() const { return drawTotals_; }
  long renderedFrames() const { return renderFrames_; }
  std::string rendererName() const;
  // Whether the machine has a touch screen (SDL knows of a touch device).
  bool hasTouchScreen() const;

 private:
  WindowSystem() = default;
  void HandleWindowEvent(Engine& engine, const SDL_Event& e);
  void PollEvents(Engine& engine);
  void RefitToFrame(const ScreenRect& usable, int wantW, int wantH);
  ScreenRect UsableScreen() const;
  // After a full-screen request: cover the screen by hand if it was not granted.
  void CheckFullscreenGranted();

  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::unique_ptr<HudLayer> hud_;
  std::unique_ptr<LiveEditor> inspector_;
  bool idle_ = false;
  std::map<int, EventListener> listeners_;
  std::function<void(std::vector<Ref<Button>>&)> clickRelay_;
  int nextListener_ = 1;
  bool fullscreen_ = false;
  int windowedSize_[2] = {0, 0};
  int windowedPosition_[2] = {0, 0};
  bool fit_ = false;
  ScreenRect usableOverride_;
  WindowFrame frame_ = kTypicalFrame;
  double fullscreenCheckAt_ = 0.0;  // when to see whether full screen was granted; 0: not asked
  bool coveringScreen_ = false;     // full screen by hand: a window the size of the screen
  bool showStats_ = false;
  std::string screenshotPath_;
  bool screenshotWritten_ = false;
  double renderMsTotal_ = 0.0;
  double secondStart_ = 0.0;  // the second being measured: when it began, its sum and frames
  double secondMsSum_ = 0.0;
  int secondFrames_ = 0;
  double lastSecondMs_ = 0.0;
  double frameMsTotal_ = 0.0;
  double frameStart_ = 0.0;  // when this frame's input began
  long renderFrames_ = 0;
  DrawTotals drawTotals_;
  std::vector<float> frameHistory_ = std::vector<float>(120, 0.0f);
  int historyAt_ = 0;
  double lastFrameStart_ = 0.0;
};

}  // namespace engine
