/*
 * Draws the scene's canvases, the overlays and a statistics window through ImGui, and turns
 * pointer presses into button clicks. Display size and pointer are set first, then BeginFrame
 * opens the frame, Draw and DrawStats fill it and EndFrame renders it. Draw sorts the root
 * canvases and walks the objects of each through DrawItem, which also notes the button under the
 * pointer; finished clicks wait in a queue until TakeClicks. The HudLayer steps that touch ImGui
 * hold one process-wide lock through UseContext.
 */
#include "platform/hud/hud_layer.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/hud/ui_layout.h"
#include "platform/render/camera.h"
#include "platform/render/gl/texture_cache.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_components.h"

namespace engine {
namespace {

// ImGui's current context is one pointer for the whole process: every HUD
// (one per engine) makes its own current for each of its steps and holds
// this lock meanwhile, so that HUDs drawn on several threads take turns.
std::recursive_mutex& ImGuiLock() {
  // Recursive because steps nest: Draw still holds the lock when it calls DrawOverlays, which
  // takes it again.
  static std::recursive_mutex lock;
  return lock;
}

// Takes the lock before switching the context, and holds it for the scope. A null context takes
// the lock alone, which Create needs before it has a context. The earlier context is not put back
// at the end, so each step must select its own.
class UseContext {
 public:
  explicit UseContext(ImGuiContext* context) : guard_(ImGuiLock()) {
    if (context) ImGui::SetCurrentContext(context);
  }

 private:
  std::lock_guard<std::recursive_mutex> guard_;
};

ImU32 ToU32(const Vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); }
ImVec2 Im(const Vec2& v) { return {v.x, v.y}; }

// From canvas units to window points: first the scales of the items above
// (about their pivots), then the canvas's own placement on the screen.
struct Space {
  Vec2 offset{0.0f};
  Vec2 scale{1.0f};
  // Borrowed, not owned: it points at a function local to one round of the canvas loop in Draw, so
  // a Space must not outlive that round.
  const std::function<bool(Vec2, ImVec2&)>* toScreen = nullptr;

  bool Screen(Vec2 p, ImVec2& out) const { return (*toScreen)(offset + p * scale, out); }
  Space Scaled(Vec2 pivot, Vec2 s) const {
    Space n = *this;
    // The offset is chosen so that the pivot stays where it was. From offset 0 and scale 1, pivot
    // 10 and s 2 give offset -10 and scale 2: point 10 still lands on 10, while 12 lands on 14.
    n.offset = offset + pivot * scale - pivot * s * scale;
    n.scale = s * scale;
    return n;
  }
};

// For a convex quad with its corners in order round the edge, in either direction: the point is
// inside when it lies on the same side of all four edges. A cross product of zero, a point on an
// edge's line, decides nothing, so the border counts as inside.
bool InsideQuad(const ImVec2 q[4], const ImVec2& p) {
  float sign = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const ImVec2& a = q[i];
    const ImVec2& b = q[(i + 1) % 4];
    float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (c == 0.0f) continue;
    if (sign == 0.0f)
      sign = c;
    else if ((c > 0.0f) != (sign > 0.0f))
      return false;
  }
  return true;
}

struct CanvasEntry {
  Canvas* canvas;
  bool world;
  float depth;
  int order;
};

}  // namespace

void OverlayPainter::FillCircle(const Vec2& c, float r, const Vec4& color) {
  // The 40 is the number of segments, whatever the radius.
  static_cast<ImDrawList*>(list_)->AddCircleFilled(Im(c), r, ToU32(color), 40);
}
void OverlayPainter::Circle(const Vec2& c, float r, const Vec4& color, float thickness) {
  static_cast<ImDrawList*>(list_)->AddCircle(Im(c), r, ToU32(color), 40, thickness);
}
void OverlayPainter::FillRect(const Vec2& a, const Vec2& b, const Vec4& color, float rounding) {
  static_cast<ImDrawList*>(list_)->AddRectFilled(Im(a), Im(b), ToU32(color), rounding);
}
void OverlayPainter::Line(const Vec2& a, const Vec2& b, const Vec4& color, float thickness) {
  static_cast<ImDrawList*>(list_)->AddLine(Im(a), Im(b), ToU32(color), thickness);
}
void OverlayPainter::Text(const Vec2& centre, float height, const Vec4& color, const std::string& text) {
  // Create adds the 48 pixel font last, so back() finds it; a font added after it would be used
  // here instead.
  ImFont* font = ImGui::GetIO().Fonts->Fonts.back();  // the large HUD font scales down cleanly
  ImVec2 size = font->CalcTextSizeA(height, FLT_MAX, 0.0f, text.c_str());
  // AddText wants the top left corner: text measuring 100 by 20 centred on (200, 50) starts at
  // (150, 40).
  static_cast<ImDrawList*>(list_)->AddText(font, height, ImVec2(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f),
                                           ToU32(color), text.c_str());
}

struct HudLayer::Impl {
  ImGuiContext* context = nullptr;
  ImFont* textFont = nullptr;
  bool rendererReady = false;
  // Keyed by an id that only counts up, so overlays are drawn in the order they were added and a
  // later one lies on top.
  std::map<int, Overlay> overlays;
  std::function<bool()> pointerBlocked;
  int nextOverlay = 1;
  // Filled by Draw and emptied only by TakeClicks, so clicks of several frames can pile up in
  // order.
  std::vector<Ref<Button>> clicks;
  // The button the current press began on, kept across frames until the release.
  Ref<Button> pressed;
  // Per frame.
  Ref<Button> hovered;
  gl::TextureCache* textures = nullptr;
  // Scratch buffers for DrawImage, members so that their memory is reused from image to image.
  std::vector<ui::Vertex> verts;
  std::vector<unsigned> idx;

  void DrawImage(ImDrawList* dl, const Image& img, const ui::Rect& rect, const Space& space, const Vec4& tint) {
    verts.clear();
    idx.clear();
    ui::ImageGeometry(img, rect, verts, idx);
    if (idx.empty()) return;
    ImGuiIO& io = ImGui::GetIO();
    // An image without a picture is drawn with the font atlas and its white pixel, so that the
    // vertex colour alone shows.
    ImTextureID tex = io.Fonts->TexID;
    bool pictured = img.sprite && textures;
    if (pictured) tex = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(textures->Get(*img.sprite).id));
    ImU32 col = ToU32(img.color * tint);
    // Every vertex is mapped before anything is reserved in the draw list: giving up after
    // PrimReserve would leave reserved vertices and indices unwritten.
    std::vector<ImVec2> screen(verts.size());
    for (std::size_t i = 0; i < verts.size(); ++i)
      if (!space.Screen(verts[i].position, screen[i])) return;
    ImVec2 white = io.Fonts->TexUvWhitePixel;
    dl->PushTextureID(tex);
    dl->PrimReserve(static_cast<int>(idx.size()), static_cast<int>(verts.size()));
    // The geometry numbers its vertices from 0, the draw list from its current index: with base
    // 100, index 2 becomes 102. It is read after PrimReserve, which may restart the numbering, and
    // before the writes, which advance it.
    auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    for (std::size_t i = 0; i < verts.size(); ++i) dl->PrimWriteVtx(screen[i], pictured ? Im(verts[i].uv) : white, col);
    for (unsigned k : idx) dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + k));
    dl->PopTextureID();
  }

  void DrawText(ImDrawList* dl, const Text& text, const ui::Rect& rect, const Space& space) {
    if (text.text.empty() || text.color.w <= 0.0f) return;
    // The scale at the centre of the rectangle is measured by mapping the centre and the points
    // one unit above and to the right of it. If the point above lands 2 window points away, a font
    // size of 14 is drawn at 28.
    ImVec2 a, b, c;
    Vec2 mid = rect.center();
    if (!space.Screen(mid, a) || !space.Screen(mid + Vec2(0.0f, 1.0f), b) || !space.Screen(mid + Vec2(1.0f, 0.0f), c))
      return;
    float perUnitY = std::hypot(b.x - a.x, b.y - a.y);
    float perUnitX = std::hypot(c.x - a.x, c.y - a.y);
    float size = text.fontSize * perUnitY;
    if (size < 1.0f) return;
    float wrap = rect.size().x * perUnitX;
    ImVec2 extent = textFont->CalcTextSizeA(size, FLT_MAX, wrap, text.text.c_str());
    // Canvas y grows upward and window y downward, so the top left corner pairs min.x with max.y.
    ImVec2 topLeft, bottomRight;
    if (!space.Screen(Vec2(rect.min.x, rect.max.y), topLeft) ||
        !space.Screen(Vec2(rect.max.x, rect.min.y), bottomRight))
      return;
    float x = topLeft.x;
    if (text.alignment == TextAlign::Center) x = (topLeft.x + bottomRight.x - extent.x) * 0.5f;
    if (text.alignment == TextAlign::Right) x = bottomRight.x - extent.x;
    // Vertical placement is always centred; text taller than its rectangle sticks out equally
    // above and below.
    float y = (topLeft.y + bottomRight.y - extent.y) * 0.5f;
    dl->AddText(textFont, size, ImVec2(x, y), ToU32(text.color), text.text.c_str(), nullptr, wrap);
  }

  // Draws one object, then its children over it, each laid out in this object's rectangle and
  // scaled space. An inactive object ends the walk for everything below it. For the root, Draw has
  // already settled the rectangle, and the canvas's placement is in the mapping, so neither layout
  // nor local scale is applied again.
  void DrawItem(ImDrawList* dl, GameObject& g, const ui::Rect& parentRect, const Space& parentSpace, bool isRoot,
                bool pointerFree) {
    if (!g.activeSelf()) return;
    ui::Rect rect = parentRect;
    const RectTransform* rt = g.GetComponent<RectTransform>();
    if (rt && !isRoot) rect = ui::LayoutRect(*rt, parentRect);
    Space space = parentSpace;
    Vec3 ls = g.transform().localScale();
    if (!isRoot && (ls.x != 1.0f || ls.y != 1.0f)) {
      // The pivot is a fraction of the rectangle: with min 100, size 50 and pivot 0.5 the scaling
      // is about 125. Without a RectTransform the middle is used.
      Vec2 pivot = rect.min + (rt ? rt->pivot : Vec2(0.5f)) * rect.size();
      space = parentSpace.Scaled(pivot, Vec2(ls.x, ls.y));
    }

    Vec4 tint(1.0f);
    Button* button = g.GetComponent<Button>();
    if (button && button->enabled()) {
      // The corners go round the rectangle, as InsideQuad needs. If one of them cannot be mapped,
      // the button cannot be hovered.
      ImVec2 q[4];
      bool onScreen = space.Screen(rect.min, q[0]) && space.Screen(Vec2(rect.max.x, rect.min.y), q[1]) &&
                      space.Screen(rect.max, q[2]) && space.Screen(Vec2(rect.min.x, rect.max.y), q[3]);
      bool over = onScreen && pointerFree && InsideQuad(q, ImGui::GetIO().MousePos);
      // Later items lie on top: the last one under the pointer wins.
      if (over && button->interactable) hovered = button;
      // The tint reaches only this object's own Image, not its Text or children. The pressed shade
      // needs a press that began on this button; Draw records the press after the walk, so the
      // shade shows from the next frame.
      if (!button->interactable)
        tint = Vec4(0.78f, 0.78f, 0.78f, 0.5f);
      else if (pressed.get() == button && over && ImGui::GetIO().MouseDown[0])
        tint = Vec4(0.7f, 0.7f, 0.7f, 1.0f);
      else if (over)
        tint = Vec4(0.92f, 0.92f, 0.92f, 1.0f);
    }
    if (const Image* img = g.GetComponent<Image>(); img && img->enabled()) DrawImage(dl, *img, rect, space, tint);
    if (const Text* text = g.GetComponent<Text>(); text && text->enabled()) DrawText(dl, *text, rect, space);
    for (Transform* child : g.transform().children())
      DrawItem(dl, *child->gameObject(), rect, space, false, pointerFree);
  }
};

std::unique_ptr<HudLayer> HudLayer::Create(const std::string& fontPath, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fontPath, ec)) {
    if (error) *error = "the HUD font " + fontPath + " is missing (install the package fonts-dejavu-core)";
    return nullptr;
  }
  std::unique_ptr<HudLayer> h(new HudLayer());
  h->impl_ = std::make_unique<Impl>();
  Impl& m = *h->impl_;
  IMGUI_CHECKVERSION();
  // No context exists yet, so this only takes the lock, which covers reading and switching the
  // current context below.
  UseContext use(nullptr);
  ImGuiContext* previous = ImGui::GetCurrentContext();
  m.context = ImGui::CreateContext();
  // CreateContext leaves an already current context in place, so the new one has to be selected
  // explicitly before its fonts are loaded.
  ImGui::SetCurrentContext(m.context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the HUD is stored
  io.LogFilename = nullptr;
  ImFont* small = io.Fonts->AddFontFromFileTTF(fontPath.c_str(), 16.0f);
  m.textFont = io.Fonts->AddFontFromFileTTF(fontPath.c_str(), 48.0f);
  if (!small || !m.textFont) {
    if (error) *error = "the HUD font " + fontPath + " cannot be read";
    // Destroying the current context leaves none current, so the previous one is put back
    // afterwards. Clearing the member then keeps the destructor, which runs on return, from
    // destroying it a second time.
    ImGui::DestroyContext(m.context);
    ImGui::SetCurrentContext(previous);
    m.context = nullptr;
    return nullptr;
  }
  io.FontDefault = small;
  ImGui::StyleColorsDark();
  return h;
}

HudLayer::~HudLayer() {
  if (!impl_ || !impl_->context) return;
  UseContext use(impl_->context);
  // The backend keeps its data in the context, so it has to shut down before the context goes.
  if (impl_->rendererReady) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(impl_->context);
}

bool HudLayer::InitRenderer(std::string* error) {
  UseContext use(impl_->context);
  if (!ImGui_ImplOpenGL3_Init("#version 300 es")) {
    if (error) *error = "ImGui cannot draw with this GL context";
    return false;
  }
  impl_->rendererReady = true;
  return true;
}

void HudLayer::SetDisplay(Vec2 size, float dt) {
  UseContext use(impl_->context);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(size.x, size.y);
  // ImGui needs a positive frame time; a zero or negative one counts as a sixtieth of a second.
  io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;
}

void HudLayer::SetPointer(Vec2 position, bool down) {
  UseContext use(impl_->context);
  ImGuiIO& io = ImGui::GetIO();
  // NewFrame compares this state with the last frame's to find clicks and releases, so the pointer
  // has to be set before BeginFrame.
  io.MousePos = ImVec2(position.x, position.y);
  io.MouseDown[0] = down;
}

// The lock is released on return, but the context stays current, since UseContext does not restore
// the earlier one.
void HudLayer::MakeCurrent() { UseContext use(impl_->context); }

void HudLayer::BeginFrame() {
  UseContext use(impl_->context);
  // The backend goes first: it builds the font atlas when needed, and NewFrame expects that to be
  // done.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
}

void HudLayer::Draw(Scene& scene, const Camera* camera, gl::TextureCache& textures) {
  UseContext use(impl_->context);
  Impl& m = *impl_;
  m.textures = &textures;
  m.hovered = nullptr;
  ImGuiIO& io = ImGui::GetIO();
  const Vec2 display(io.DisplaySize.x, io.DisplaySize.y);
  // A pointer held by an ImGui window or refused by the blocker stops hovering, and with it new
  // presses and clicks; drawing goes on as usual. The blocker is asked only when ImGui does not
  // want the pointer.
  const bool pointerFree = !io.WantCaptureMouse && !(m.pointerBlocked && m.pointerBlocked());
  ImDrawList* dl = ImGui::GetBackgroundDrawList();

  // Root canvases: world-space ones far to near, then screen-space ones by order.
  std::vector<CanvasEntry> canvases;
  int order = 0;
  for (Canvas* c : scene.FindObjectsOfType<Canvas>()) {
    if (!c->enabled()) continue;
    GameObject* parent = c->gameObject()->parent();
    // A canvas below another one is drawn by the walk of its root; listing it too would draw it
    // twice.
    if (parent && parent->GetComponentInParent<Canvas>()) continue;
    bool world = c->renderMode == CanvasMode::WorldSpace;
    float depth = 0.0f;
    if (world) {
      if (!camera) continue;
      depth = camera->WorldToScreenPoint(c->transform().position()).z;
      // A world canvas whose own position is not beyond the near plane is dropped whole; items of
      // the others are tested point by point in toScreen.
      if (depth <= camera->nearClipPlane) continue;
    }
    canvases.push_back({c, world, depth, order++});
  }
  // What is sorted later is painted later and lies on top: order 5 covers order 0, and both cover
  // world canvases. Being stable, the sort keeps canvases of equal rank in the order they were
  // found.
  std::stable_sort(canvases.begin(), canvases.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
    if (a.world != b.world) return a.world;
    if (a.world) return a.depth > b.depth;
    return a.canvas->sortingOrder < b.canvas->sortingOrder;
  });

  // Camera screen points are window pixels (Screen), ImGui's are the display's.
  const Vec2 pointScale(display.x / static_cast<float>(Screen::width()),
                        display.y / static_cast<float>(Screen::height()));
  for (const CanvasEntry& e : canvases) {
    Canvas& canvas = *e.canvas;
    ui::Rect rect;
    std::function<bool(Vec2, ImVec2&)> toScreen;
    if (e.world) {
      const RectTransform* rt = canvas.GetComponent<RectTransform>();
      Vec2 size = rt ? rt->sizeDelta : Vec2(100.0f);
      Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
      // The rectangle lies around the canvas's origin by its pivot: size 100 and pivot 0.5 give
      // -50 to 50.
      rect.min = -pivot * size;
      rect.max = rect.min + size;
      const Transform& t = canvas.transform();
      // Canvas units are divided by this to get local units, so 50 at 100 per unit is 0.5; a value
      // of zero or less counts as 1.
      const float ppu = canvas.pixelsPerUnit > 0.0f ? canvas.pixelsPerUnit : 1.0f;
      toScreen = [&t, ppu, camera, pointScale](Vec2 p, ImVec2& out) {
        Vec3 s = camera->WorldToScreenPoint(t.TransformPoint(Vec3(p.x / ppu, p.y / ppu, 0.0f)));
        // A point not beyond the near plane has no usable place on the screen. The false makes
        // DrawImage and DrawText skip the whole item instead of clipping it.
        if (s.z <= camera->nearClipPlane) return false;
        out = ImVec2(s.x * pointScale.x, s.y * pointScale.y);
        return true;
      };
    } else {
      float k = ui::CanvasScale(canvas, display.x, display.y);
      // The rectangle is in canvas units: a display 1920 wide at scale 2 is 960 units wide.
      rect.max = display / k;
      float h = display.y;
      toScreen = [k, h](Vec2 p, ImVec2& out) {
        // Canvas y starts at the bottom and ImGui's at the top, so y 0 maps to the display height.
        out = ImVec2(p.x * k, h - p.y * k);
        return true;
      };
    }
    Space space;
    space.toScreen = &toScreen;
    m.DrawItem(dl, *canvas.gameObject(), rect, space, true, pointerFree);
  }

  // A button is clicked by pressing and releasing over it.
  if (io.MouseClicked[0]) m.pressed = m.hovered;
  if (io.MouseReleased[0]) {
    // The release must come over the button the press began on. A press that began elsewhere, or
    // one dragged off before the release, gives no click.
    if (m.pressed && m.pressed.get() == m.hovered.get()) m.clicks.push_back(m.pressed);
    m.pressed = nullptr;
  }

  DrawOverlays();
}

void HudLayer::DrawOverlays() {
  if (impl_->overlays.empty()) return;
  UseContext use(impl_->context);
  ImGuiIO& io = ImGui::GetIO();
  // The foreground list is painted over everything else, while the canvases use the background
  // list, below ImGui's windows.
  OverlayPainter painter(ImGui::GetForegroundDrawList(), Vec2(io.DisplaySize.x, io.DisplaySize.y));
  // The callbacks run inside this loop over the map with the lock held, so an overlay must not
  // remove itself from within its own call.
  for (auto& [id, overlay] : impl_->overlays) overlay(painter);
}

void HudLayer::DrawStats(const FrameStats& s) {
  UseContext use(impl_->context);
  ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f));
  ImGui::SetNextWindowBgAlpha(0.55f);
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                           ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
  // End has to follow Begin even when Begin returns false, so it stands outside the block.
  if (ImGui::Begin("##frame-stats", nullptr, flags)) {
    // A frame of 20 ms reads as 50 fps; a frame time of zero shows 0 instead of dividing by it.
    ImGui::Text("%.1f fps  %.2f ms", s.frameMs > 0.0f ? 1000.0f / s.frameMs : 0.0f, s.frameMs);
    ImGui::Text("render %.2f ms (mean of the last second)", s.renderMsLastSecond);
    ImGui::Text("%d draws (%d shadow), %d at most, %d items", s.drawCalls, s.shadowDrawCalls, s.drawCallsMax, s.items);
    // The history is read as a ring starting at historyOffset, on a fixed scale of 0 to 50 so that
    // the graph's height compares between frames.
    if (s.history && s.historySize > 0)
      ImGui::PlotLines("##ms", s.history, s.historySize, s.historyOffset, nullptr, 0.0f, 50.0f, ImVec2(220.0f, 40.0f));
  }
  ImGui::End();
}

void HudLayer::EndFrame() {
  UseContext use(impl_->context);
  ImGui::Render();
  // Without a renderer the frame is still closed by Render, so the next BeginFrame works, but
  // nothing is drawn.
  if (impl_->rendererReady) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

std::vector<Ref<Button>> HudLayer::TakeClicks() {
  std::vector<Ref<Button>> out;
  // Swapping hands the clicks over and leaves the queue empty, so each click is delivered once.
  out.swap(impl_->clicks);
  return out;
}

int HudLayer::AddOverlay(Overlay overlay) {
  int id = impl_->nextOverlay++;
  impl_->overlays.emplace(id, std::move(overlay));
  return id;
}

// An id that is not there, such as one already removed, changes nothing.
void HudLayer::RemoveOverlay(int id) { impl_->overlays.erase(id); }

// An empty function lifts the block, since Draw tests for one before calling it.
void HudLayer::SetPointerBlocker(std::function<bool()> blocked) { impl_->pointerBlocked = std::move(blocked); }

}  // namespace engine
