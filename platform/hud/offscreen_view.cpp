/*
 * Draws a scene and its HUD into a picture without a window, to be read back as pixels or saved as
 * a PNG. Create builds the GL context first, since the HUD's drawing and the renderer are set up
 * in it. Draw then renders the scene and lays the HUD over it, and Pixels and Save read the
 * result.
 */
#include "platform/hud/offscreen_view.h"

#include "platform/hud/hud_layer.h"
#include "platform/render/fonts.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screen.h"

namespace engine {

std::unique_ptr<OffscreenView> OffscreenView::Create(const AssetDatabase* assets, int width, int height,
                                                     std::string* error) {
  // Takes the reason by reference and tolerates a null error; returning early destroys the
  // half-built view, whose destructor copes with a missing context.
  auto fail = [error](const std::string& why) -> std::unique_ptr<OffscreenView> {
    if (error) *error = why;
    return nullptr;
  };
  if (fonts::HudFont().empty())
    return fail(std::string("fontconfig finds no font for the HUD (install the package ") + fonts::kPackage + ")");
  std::unique_ptr<OffscreenView> v(new OffscreenView());
  std::string why;
  v->context_ = OffscreenContext::Create(width, height, &why);
  if (!v->context_) return fail("no OpenGL ES 3.0 without a display: " + why);
  v->width_ = width;
  v->height_ = height;
  v->hud_ = HudLayer::Create(fonts::HudFont(), &why);
  if (!v->hud_ || !v->hud_->InitRenderer(&why)) return fail(why);
  v->renderer_ = std::make_unique<SceneRenderer>(assets);
  if (!v->renderer_->Init(&why)) return fail("the renderer cannot run here: " + why);
  return v;
}

OffscreenView::~OffscreenView() {
  // GL objects go while their context is current.
  if (context_) context_->MakeCurrent();
  renderer_.reset();
  hud_.reset();
}

void OffscreenView::Draw(Scene& scene, const Camera* camera, float dt, bool canvases, const Overlay& overlay) {
  context_->MakeCurrent();
  // Cameras turn points into pixels of the screen: this picture's, while it is drawn.
  const int screenW = Screen::width(), screenH = Screen::height();
  Screen::SetSize(width_, height_);
  renderer_->Render(scene, camera, width_, height_, dt);
  hud_->SetDisplay(Vec2(static_cast<float>(width_), static_cast<float>(height_)), dt);
  hud_->BeginFrame();
  // The overlay is registered for this picture only and removed after EndFrame, so the next Draw
  // does not repeat it.
  const int id = overlay ? hud_->AddOverlay(overlay) : 0;
  if (canvases)
    hud_->Draw(scene, camera, renderer_->textures());
  else
    hud_->DrawOverlays();
  hud_->EndFrame();
  if (id) hud_->RemoveOverlay(id);
  // Puts back the size that the rest of the program had set.
  Screen::SetSize(screenW, screenH);
}

std::vector<std::uint8_t> OffscreenView::Pixels() {
  context_->MakeCurrent();
  return context_->ReadPixels();
}

bool OffscreenView::Save(const std::string& path) { return SavePng(path, width_, height_, Pixels()); }

}  // namespace engine
