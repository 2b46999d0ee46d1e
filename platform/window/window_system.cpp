/*
 * Owns the game's window: it opens it with SDL and an OpenGL ES 3.0 context, passes events on, and
 * draws the scene, the HUD and the inspector. In a running frame BeginFrame acts on the clicks and
 * screen requests left since the last one, then polls events, and Render draws and swaps. Idle
 * does the polling and drawing while the game stands still. Clicks arise while the HUD is drawn,
 * so they wait in it until one of the two takes them. Full screen is tracked here as well as in
 * SDL, because a request SDL reports as done may not have been granted.
 */
#include "platform/window/window_system.h"

#include <algorithm>

#include <SDL.h>

#include <chrono>
#include <cstring>

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <stb_image.h>

#include "platform/core/log.h"
#include "platform/core/text_file.h"
#include "platform/core/time.h"
#include "platform/hud/hud_layer.h"
#include "platform/hud/live_editor.h"
#include "platform/render/camera.h"
#include "platform/render/fonts.h"
#include "platform/render/gl/gl.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_components.h"
#include "platform/window/real_window_size.h"

namespace engine {

// Holds the SDL resources so that a failed Open releases whatever it had got so far. The context
// goes before its window, and the video subsystem last.
struct WindowSystem::Sdl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Set once ImGui's SDL backend has started, so the destructor shuts it down just in that case.
  bool platformBackend = false;

  ~Sdl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {

// An icon is a small picture; anything bigger is not one.
constexpr std::size_t kMaxIconBytes = 4 * kMiB;

// Seconds on a steady clock, which changes of the system time do not move. The starting point is
// arbitrary, so use differences between two readings.
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Events that start something. Releases and pointer motion give false, so PollEvents still
// delivers them while the inspector holds the game.
bool IsPress(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_FINGERDOWN:
    case SDL_CONTROLLERBUTTONDOWN: return true;
    default: return false;
  }
}

// A window manager carries a full-screen request out within a few frames.
constexpr double kFullscreenGrantSeconds = 0.75;

// SDL picks the window's pixel format when it creates the window, so this must run before
// SDL_CreateWindow. The reset keeps settings of an earlier attempt out of the next one.
void AskForContext(bool multisample) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
}

// The window's icon from a picture among the assets. A picture that cannot
// be read is said, naming the file, and the window goes without an icon (as
// it does, quietly, when the data folder has none).
void SetWindowIcon(SDL_Window* window, const AssetDatabase& assets, const std::string& file) {
  if (!assets.Exists(file)) {
    log::Info("window: no icon " + assets.FullPath(file));
    return;
  }
  std::string problem;
  std::string bytes;
  try {
    // A read failure becomes a warning at the end of this function; a missing or bad icon never
    // stops the window from opening.
    bytes = assets.ReadBytes(file, kMaxIconBytes);
  } catch (const LoadError& e) {
    problem = e.what();
  }
  int w = 0, h = 0, n = 0;
  stbi_uc* px = nullptr;
  if (problem.empty()) {
    px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                               &n, 4);
    if (!px) problem = file + ": not a picture (" + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
  }
  // The surface borrows `px` instead of copying it, with rows of w * 4 bytes, so the pixels must
  // stay alive until the surface is freed.
  SDL_Surface* surface = px ? SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32) : nullptr;
  if (px && !surface) problem = file + ": " + SDL_GetError();
  if (surface) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  }
  if (px) stbi_image_free(px);
  if (!problem.empty()) log::Warning("the window's icon cannot be shown: " + problem);
}

}  // namespace

// Every failure returns null with the reason in `error`, if one was given. The half-built window
// is then destroyed by its normal destructor, which is why that one copes with members not yet
// made.
std::unique_ptr<WindowSystem> WindowSystem::Open(Engine& engine, const Options& o, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<WindowSystem> {
    if (error) *error = why;
    return nullptr;
  };
  std::unique_ptr<WindowSystem> w(new WindowSystem());
  w->sdl_ = std::make_unique<Sdl>();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no video: ") + SDL_GetError());
  const char* driver = SDL_GetCurrentVideoDriver();
  bool offscreen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (offscreen && !o.allowOffscreen) return fail("no display (SDL's video driver is \"" + std::string(driver) + "\")");

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  ScreenRect place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), o.width,
                   o.height};
  w->fit_ = o.fitToScreen;
  w->usableOverride_ = o.usableScreen;
  // Both options above must be set first, as UsableScreen reads the override. No window exists
  // yet, so without an override it asks about display 0.
  const ScreenRect usableRect = w->UsableScreen();
  const bool fit = w->fit_ && usableRect.w > 0 && usableRect.h > 0;
  // The real frame is unknown until the window is shown; RefitToFrame corrects this guess below if
  // it was too small.
  if (fit) place = FitWindow(o.width, o.height, usableRect, kTypicalFrame);
  // Four-sample antialiasing is tried first, then none. The window is made anew for the second
  // try, since its pixel format cannot be changed afterwards.
  for (bool multisample : {true, false}) {
    AskForContext(multisample);
    const std::string& title = o.title.empty() ? engine.config().title : o.title;
    w->sdl_->window = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h, flags);
    if (!w->sdl_->window) continue;
    w->sdl_->context = SDL_GL_CreateContext(w->sdl_->window);
    if (w->sdl_->context) break;
    SDL_DestroyWindow(w->sdl_->window);
    w->sdl_->window = nullptr;
  }
  if (!w->sdl_->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  if (!w->sdl_->context) return fail(std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());
  if (!o.icon.empty()) SetWindowIcon(w->sdl_->window, engine.assets(), o.icon);
  if (fit) w->RefitToFrame(usableRect, o.width, o.height);
  // The HUD's and the renderer's setup below make GL calls, so the context has to be current from
  // here on.
  SDL_GL_MakeCurrent(w->sdl_->window, w->sdl_->context);
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);

  std::string why;
  // The HUD is created before the SDL backend starts, because that backend needs an ImGui context
  // to attach to.
  w->hud_ = HudLayer::Create(fonts::HudFont().c_str(), &why);
  if (!w->hud_) return fail(why);
  if (!ImGui_ImplSDL2_InitForOpenGL(w->sdl_->window, w->sdl_->context)) return fail("ImGui cannot use the window");
  w->sdl_->platformBackend = true;
  if (!w->hud_->InitRenderer(&why)) return fail(why);

  w->inspector_ = std::make_unique<LiveEditor>(engine);
  SceneRenderer::Settings settings;
  settings.shadowMapSize = o.shadowMapSize;
  w->renderer_ = std::make_unique<SceneRenderer>(&engine.assets(), settings);
  if (!w->renderer_->Init(&why)) return fail("the renderer cannot run here: " + why);

  int ww = 0, wh = 0;
  SDL_GetWindowSize(w->sdl_->window, &ww, &wh);
  Screen::SetSize(ww, wh);
  // Recorded before full screen is requested, so that leaving it later has a windowed size to
  // return to.
  w->windowedSize_[0] = ww;
  w->windowedSize_[1] = wh;
  Screen::SetFullScreenState(false);
  if (o.fullscreen) w->SetFullscreen(true);
  log::Info(
      "window: " + std::to_string(ww) + "x" + std::to_string(wh) +
      (fit ? " on a screen with " + std::to_string(usableRect.w) + "x" + std::to_string(usableRect.h) + " free" : ""));
  // Gives the first Render a sensible starting point; otherwise its frame time would count from
  // the clock's origin.
  w->lastFrameStart_ = Now();
  return w;
}

void WindowSystem::RefitToFrame(const ScreenRect& usable, int wantW, int wantH) {
  // The window manager's real frame is known once the window is shown.
  SDL_PumpEvents();
  WindowFrame frame;
  if (SDL_GetWindowBordersSize(sdl_->window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) return;
  // A frame no larger than the assumed one on all four sides already fits, so the window stays
  // put. With the typical 40, 4, 4, 4, a title bar of 30 changes nothing, while one of 48 leads to
  // a new fit.
  if (frame.top <= kTypicalFrame.top && frame.left <= kTypicalFrame.left && frame.bottom <= kTypicalFrame.bottom &&
      frame.right <= kTypicalFrame.right)
    return;
  // Kept for SetWindowSize, whose later fits use the measured frame.
  frame_ = frame;
  ScreenRect r = FitWindow(wantW, wantH, usable, frame);
  SDL_SetWindowSize(sdl_->window, r.w, r.h);
  SDL_SetWindowPosition(sdl_->window, r.x, r.y);
}

// The order matters: the renderer and the HUD free GL objects, so the context is made current
// first and destroyed last, with sdl_. ImGui's SDL backend is shut down while the HUD's ImGui
// context still exists.
WindowSystem::~WindowSystem() {
  if (sdl_ && sdl_->context) SDL_GL_MakeCurrent(sdl_->window, sdl_->context);
  renderer_.reset();
  inspector_.reset();
  if (hud_) hud_->MakeCurrent();
  if (sdl_ && sdl_->platformBackend) ImGui_ImplSDL2_Shutdown();
  hud_.reset();
  sdl_.reset();
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  Screen::SetFullScreenState(false);
}

int WindowSystem::AddEventListener(EventListener listener) {
  // Ids count up and are not handed out again, so a stale id cannot remove a later listener.
  int id = nextListener_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void WindowSystem::RemoveEventListener(int id) { listeners_.erase(id); }

// An override with a positive width and height wins over what SDL reports. On failure the result
// is an empty rectangle, which callers take to mean that no fitting is possible.
ScreenRect WindowSystem::UsableScreen() const {
  if (usableOverride_.w > 0 && usableOverride_.h > 0) return usableOverride_;
  // SDL returns a negative index on error; that falls back to display 0.
  const int display = sdl_ && sdl_->window ? std::max(0, SDL_GetWindowDisplayIndex(sdl_->window)) : 0;
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(display, &r) != 0) return {};
  return {r.x, r.y, r.w, r.h};
}

// Asking for the current state does nothing but publish it again. If SDL refuses a change,
// fullscreen_ keeps its old value, so Screen is told the state that holds.
void WindowSystem::SetFullscreen(bool on) {
  if (on && !fullscreen_) {
    // The position is saved here because nothing else tracks it; the size is already kept in
    // windowedSize_.
    SDL_GetWindowPosition(sdl_->window, &windowedPosition_[0], &windowedPosition_[1]);
    if (SDL_SetWindowFullscreen(sdl_->window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
      fullscreen_ = true;
      // SDL's success is provisional: CheckFullscreenGranted measures the window once this time
      // has passed.
      fullscreenCheckAt_ = Now() + kFullscreenGrantSeconds;
    }
  } else if (!on && fullscreen_) {
    fullscreen_ = false;
    fullscreenCheckAt_ = 0.0;
    // A window laid over the screen by hand is not in SDL's full screen, so its old size and place
    // are restored by hand too.
    if (coveringScreen_) {
      coveringScreen_ = false;
      SDL_SetWindowSize(sdl_->window, windowedSize_[0], windowedSize_[1]);
      SDL_SetWindowPosition(sdl_->window, windowedPosition_[0], windowedPosition_[1]);
    } else if (SDL_SetWindowFullscreen(sdl_->window, 0) != 0) {
      fullscreen_ = true;
    }
  }
  Screen::SetFullScreenState(fullscreen_);
}

void WindowSystem::CheckFullscreenGranted() {
  // Zero means no check is pending. The time is cleared before measuring, so each request is
  // checked at most once.
  if (fullscreenCheckAt_ <= 0.0 || Now() < fullscreenCheckAt_) return;
  fullscreenCheckAt_ = 0.0;
  const std::optional<WindowSize> real = RealWindowSize(sdl_->window);
  SDL_Rect screen{};
  // Where the real size cannot be asked, SDL's word stands.
  if (!real || SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(sdl_->window)), &screen) != 0) return;
  // A window still 1280x720 on a 1920x1080 screen fails this test and is made to cover the screen
  // below.
  if (real->w == screen.w && real->h == screen.h) return;
  // SDL took the request for done, the window system did nothing: leave
  // SDL's full screen and lay a window over the whole screen by hand.
  log::Info("window: full screen was not granted (no window manager?); the window covers the screen instead");
  SDL_SetWindowFullscreen(sdl_->window, 0);
  SDL_SetWindowPosition(sdl_->window, screen.x, screen.y);
  SDL_SetWindowSize(sdl_->window, screen.w, screen.h);
  // fullscreen_ stays true, so the resize events caused by these steps do not overwrite
  // windowedSize_. This flag tells SetFullscreen how to undo the cover.
  coveringScreen_ = true;
}

void WindowSystem::SetWindowSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  // The empty rectangle skips the fitting, and the window is then resized without being moved.
  const ScreenRect usable = fit_ ? UsableScreen() : ScreenRect{};
  if (usable.w > 0 && usable.h > 0) {
    const ScreenRect r = FitWindow(width, height, usable, frame_);
    width = r.w;
    height = r.h;
    x = r.x;
    y = r.y;
  }
  windowedSize_[0] = width;
  windowedSize_[1] = height;
  // In full screen the new size is just remembered, and is used when a covering window is taken
  // back.
  if (fullscreen_) return;
  SDL_SetWindowSize(sdl_->window, width, height);
  if (usable.w > 0) SDL_SetWindowPosition(sdl_->window, x, y);
}

std::string WindowSystem::rendererName() const {
  // Needs the GL context current. A null answer is turned into an empty name, since a std::string
  // cannot be built from a null pointer.
  const GLubyte* r = glGetString(GL_RENDERER);
  return r ? reinterpret_cast<const char*>(r) : "";
}

std::optional<WindowSize> WindowSystem::realSize() const { return RealWindowSize(sdl_->window); }

bool WindowSystem::hasTouchScreen() const { return SDL_GetNumTouchDevices() > 0; }

// Handles the window's own events. It does not consume them: PollEvents may still pass the same
// event to the listeners.
void WindowSystem::HandleWindowEvent(Engine& engine, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: engine.Quit(); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) engine.Quit();
      // The size to come back to when full screen ends.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !fullscreen_) {
        windowedSize_[0] = e.window.data1;
        windowedSize_[1] = e.window.data2;
      }
      break;
    case SDL_KEYDOWN:
      // A held key sends repeats, which would flip full screen or the panels back and forth.
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_F11) SetFullscreen(!fullscreen_);
      if (e.key.keysym.sym == SDLK_F3) ToggleStats();
      if (e.key.keysym.sym == SDLK_F1) inspector_->Toggle();
      break;
    default: break;
  }
}

void WindowSystem::BeginFrame(Engine& engine) {
  frameStart_ = Now();
  // Buttons clicked while the last frame was drawn act now, with the frame's input.
  std::vector<Ref<Button>> clicks = hud_->TakeClicks();
  // The relay gets the list before any button acts on it.
  if (clickRelay_) clickRelay_(clicks);
  for (const Ref<Button>& b : clicks)
    if (b && b->isActiveAndEnabled()) b->Click();

  // What game code asked of the screen since the last frame.
  Screen::Requests asked = Screen::TakeRequests();
  // A width of 0 means no size was asked for, and a negative fullScreen no change of mode. The
  // size goes first, so that a request for both resizes the window before it goes full screen.
  if (asked.width > 0) SetWindowSize(asked.width, asked.height);
  if (asked.fullScreen >= 0 && (asked.fullScreen == 1) != fullscreen_) SetFullscreen(asked.fullScreen == 1);

  PollEvents(engine);
  CheckFullscreenGranted();
}

void WindowSystem::PollEvents(Engine& engine) {
  hud_->MakeCurrent();
  // Keys typed into the inspector's fields are not the game's.
  const bool typing = inspector_->open() && ImGui::GetIO().WantCaptureKeyboard;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // ImGui and the window see each event before the filters, so the inspector can be typed in and
    // closed while the game gets nothing.
    ImGui_ImplSDL2_ProcessEvent(&e);
    HandleWindowEvent(engine, e);
    if (typing && (e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT)) continue;
    // While the inspector holds the game a press is nobody's (it would act
    // when the game goes on); a release still lets go of what was held.
    if (idle_ && inspector_->paused() && IsPress(e)) continue;
    for (auto& [id, listener] : listeners_) listener(e);
  }
  // Read after the queue is empty, so Screen has the size left by the last resize.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(sdl_->window, &ww, &wh);
  Screen::SetSize(ww, wh);
}

// Stands in for BeginFrame and Render while the game is held. Requests made through Screen are not
// taken here; they wait for the next BeginFrame.
void WindowSystem::Idle(Engine& engine, bool relayClicks) {
  // While set, PollEvents drops presses if the inspector has paused the game, and Render advances
  // the scene by zero time.
  idle_ = true;
  PollEvents(engine);
  CheckFullscreenGranted();
  Render(engine);
  idle_ = false;
  // A game button pressed while the game stood still does not act later.
  std::vector<Ref<Button>> clicks = hud_->TakeClicks();
  if (relayClicks && clickRelay_) clickRelay_(clicks);
}

void WindowSystem::Render(Engine& engine) {
  double start = Now();
  // Measured from the start of one Render to the start of the next, so it covers the whole frame
  // and not just the drawing.
  float frameMs = static_cast<float>((start - lastFrameStart_) * 1000.0);
  lastFrameStart_ = start;
  frameHistory_[static_cast<std::size_t>(historyAt_)] = frameMs;
  // The history is a ring: after the step, historyAt_ points at the oldest entry, which is where
  // DrawStats is told to begin.
  historyAt_ = (historyAt_ + 1) % static_cast<int>(frameHistory_.size());

  SDL_GL_MakeCurrent(sdl_->window, sdl_->context);
  int dw = 0, dh = 0, ww = 0, wh = 0;
  // On a high-DPI screen the drawable has more pixels than the window has units. GL gets the
  // drawable's size, Screen and the camera the window's.
  SDL_GL_GetDrawableSize(sdl_->window, &dw, &dh);
  SDL_GetWindowSize(sdl_->window, &ww, &wh);
  Screen::SetSize(ww, wh);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  Scene* scene = engine.scene();
  Camera* camera = scene ? Camera::main() : nullptr;
  if (scene) {
    renderer_->Render(*scene, camera, dw, dh, idle_ ? 0.0f : Time::deltaTime());
    const SceneRenderer::Stats& st = renderer_->stats();
    drawTotals_.drawCallsMax = std::max(drawTotals_.drawCallsMax, st.drawCalls);
    drawTotals_.drawCallsSum += st.drawCalls;
    drawTotals_.shadowDrawCallsMax = std::max(drawTotals_.shadowDrawCallsMax, st.shadowDrawCalls);
    drawTotals_.itemsMax = std::max(drawTotals_.itemsMax, st.items);
    ++drawTotals_.frames;
  }

  hud_->MakeCurrent();
  ImGui_ImplSDL2_NewFrame();
  hud_->BeginFrame();
  if (scene) hud_->Draw(*scene, camera, renderer_->textures());
  // Camera points are window pixels, the HUD's the drawable's.
  inspector_->Draw(camera, Vec2(ImGui::GetIO().DisplaySize.x / static_cast<float>(std::max(ww, 1)),
                                ImGui::GetIO().DisplaySize.y / static_cast<float>(std::max(wh, 1))));
  if (showStats_) {
    FrameStats s;
    s.frameMs = frameMs;
    s.renderMsLastSecond = static_cast<float>(renderMsLastSecond());
    s.drawCalls = renderer_->stats().drawCalls;
    s.shadowDrawCalls = renderer_->stats().shadowDrawCalls;
    s.drawCallsMax = drawTotals_.drawCallsMax;
    s.items = renderer_->stats().items;
    s.history = frameHistory_.data();
    s.historySize = static_cast<int>(frameHistory_.size());
    s.historyOffset = historyAt_;
    hud_->DrawStats(s);
  }
  // The scene's passes may have left another viewport, so the full drawable is set again before
  // the HUD is drawn.
  glViewport(0, 0, dw, dh);
  hud_->EndFrame();

  // Taken before the swap, as the back buffer's contents are undefined afterwards. Clearing the
  // path makes each request good for one picture.
  if (!screenshotPath_.empty()) {
    glFinish();
    screenshotWritten_ = SavePng(screenshotPath_, dw, dh, ReadFramebuffer(dw, dh));
    if (!screenshotWritten_) log::Error("cannot write the screenshot " + screenshotPath_);
    screenshotPath_.clear();
  }
  // Read before the swap, so waiting for the display does not count as render time; frameMsTotal_
  // below does include it.
  const double end = Now();
  renderMsTotal_ += (end - start) * 1000.0;
  ++renderFrames_;
  if (secondStart_ <= 0.0) secondStart_ = start;
  secondMsSum_ += (end - start) * 1000.0;
  ++secondFrames_;
  // Averages over stretches of at least one second. Sixty frames that sum to 240 ms give 4 ms, and
  // that value stands until the next stretch ends.
  if (end - secondStart_ >= 1.0) {
    lastSecondMs_ = secondMsSum_ / secondFrames_;
    secondStart_ = end;
    secondMsSum_ = 0.0;
    secondFrames_ = 0;
  }
  SDL_GL_SwapWindow(sdl_->window);
  frameMsTotal_ += (Now() - frameStart_) * 1000.0;
}

// The next Render writes the picture. A second request before then replaces the first, and
// screenshotWritten_ stays false until a file has been written.
void WindowSystem::RequestScreenshot(const std::string& path) {
  screenshotPath_ = path;
  screenshotWritten_ = false;
}

}  // namespace engine
