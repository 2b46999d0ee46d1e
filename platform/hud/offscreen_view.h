#pragma once
// A view of a scene drawn without a display: the scene renderer and the HUD
// into an offscreen framebuffer (EGL), read back as pixels or saved as a PNG.
// Drawing only reads the scene; the run it shows goes on exactly as without it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetDatabase;
class Camera;
class HudLayer;
class OffscreenContext;
class OverlayPainter;
class Scene;
class SceneRenderer;

class OffscreenView {
 public:
  using Overlay = std::function<void(OverlayPainter&)>;

  // Null, with the reason, when there is no GL or no HUD font here.
  static std::unique_ptr<OffscreenView> Create(const AssetDatabase* assets, int width, int height, std::string* error);
  ~OffscreenView();
  OffscreenView(const OffscreenView&) = delete;
  OffscreenView& operator=(const OffscreenView&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Draws `scene` as `camera` sees it (none: its background only), its
  // canvases when `canvases`, then `overlay` on top; `dt` advances the
  // figures' poses since the last drawing.
  void Draw(Scene& scene, const Camera* camera, float dt, bool canvases, const Overlay& overlay = {});
  // The last drawing, RGBA, top row first.
  std::vector<std::uint8_t> Pixels();
  // Saves the last drawing; false when the file cannot be written.
  bool Save(const std::string& path);

 private:
  OffscreenView() = default;
  std::unique_ptr<OffscreenContext> context_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::unique_ptr<HudLayer> hud_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
