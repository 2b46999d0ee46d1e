#pragma once
// The heads-up display on Dear ImGui: the scene's UI canvases (screen-space
// ones laid out against their reference resolution and scaled to the window,
// world-space ones drawn where they stand), the buttons they hold, overlays
// drawn on top, and a frame-time panel.
//
// A frame: the window feeds ImGui its input, then BeginFrame, Draw, EndFrame.
// Clicks are collected while drawing and handed out by TakeClicks, so that
// game code runs outside the drawing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/hud/overlay_painter.h"

namespace engine {

class Button;
class Camera;
class Scene;
namespace gl {
class TextureCache;
}

struct FrameStats {
  float frameMs = 0.0f;
  float renderMsLastSecond = 0.0f;  // the render phase's mean over the last whole second
  int drawCalls = 0;                // of the last frame, the shadow map's included
  int shadowDrawCalls = 0;          // of them for the shadow map
  int drawCallsMax = 0;             // the most of any frame so far
  int items = 0;                    // draw items of the last frame
  const float* history = nullptr;   // recent frame times, ms
  int historySize = 0;
  int historyOffset = 0;
};

class HudLayer {
 public:
  using Overlay = std::function<void(OverlayPainter&)>;

  // Loads the HUD font; null with the reason when it is missing.
  static std::unique_ptr<HudLayer> Create(const std::string& fontPath, std::string* error);
  ~HudLayer();
  HudLayer(const HudLayer&) = delete;
  HudLayer& operator=(const HudLayer&) = delete;

  // Sets up ImGui's GL drawing in the current context.
  bool InitRenderer(std::string* error);

  // Without a window's platform step (offscreen drawing, tests): the display
  // size in points, the frame time, and the pointer (a mouse or a finger).
  void SetDisplay(Vec2 size, float dt);
  void SetPointer(Vec2 position, bool down);

  // Makes this HUD's ImGui context the current one (before the window's
  // platform step feeds it input).
  void MakeCurrent();
  void BeginFrame();
  // Canvases of `scene`; world-space ones as `camera` sees them; then the overlays.
  void Draw(Scene& scene, const Camera* camera, gl::TextureCache& textures);
  // The overlays alone (a frame without canvases).
  void DrawOverlays();
  void DrawStats(const FrameStats& stats);
  void EndFrame();

  // Buttons clicked (pressed and released over them) since the last call.
  std::vector<Ref<Button>> TakeClicks();

  int AddOverlay(Overlay overlay);
  void RemoveOverlay(int id);
  // While `blocked` answers true (something modal covers the game) the
  // canvases' buttons take no pointer.
  void SetPointerBlocker(std::function<bool()> blocked);

 private:
  HudLayer() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
