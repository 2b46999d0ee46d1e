/*
 * Opens an OpenGL ES 3 context without a window, gives it a framebuffer of its own to draw into,
 * and turns the result into RGBA bytes or a PNG. Create has to succeed first; it leaves the new
 * context current and its framebuffer bound, and MakeCurrent restores both after other GL work.
 * ReadPixels goes through MakeCurrent to ReadFramebuffer, which reads whichever framebuffer is
 * bound and puts the top row first, the order SavePng hands on to the PNG writer. The EGL handles
 * live in one struct whose empty values tell the destructor how far Create came.
 */
#include "platform/render/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <stb_image_write.h>

#include "platform/render/gl/gl.h"

namespace engine {

struct OffscreenContext::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
};

namespace {

// Tries Mesa's surfaceless platform first, which needs no display server, then the default
// display. A display returned here is already initialized; surfaceless tells Create whether a
// pbuffer is needed.
EGLDisplay OpenDisplay(bool& surfaceless) {
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  // Asked without a display, EGL lists its client extensions. An implementation that lacks this
  // query returns null, hence the test of ext before it becomes a string.
  const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (getPlatformDisplay && ext && std::string(ext).find("EGL_MESA_platform_surfaceless") != std::string::npos) {
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) {
      surfaceless = true;
      return d;
    }
  }
  surfaceless = false;
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  EGLint major = 0, minor = 0;
  if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) return d;
  return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, std::string* error) {
  // An early return drops c, so the destructor frees what had been made by then. The caller may
  // pass a null error.
  auto fail = [&](const std::string& why) -> std::unique_ptr<OffscreenContext> {
    if (error) *error = why;
    return nullptr;
  };
  std::unique_ptr<OffscreenContext> c(new OffscreenContext());
  c->egl_ = std::make_unique<Egl>();
  Egl& e = *c->egl_;
  bool surfaceless = false;
  e.display = OpenDisplay(surfaceless);
  if (e.display == EGL_NO_DISPLAY)
    return fail("no EGL display (neither Mesa's surfaceless platform nor a default one)");
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("EGL cannot bind OpenGL ES");
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_ES3_BIT,
                                  EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The call can succeed and still match nothing, so count is tested too.
  if (!eglChooseConfig(e.display, configAttribs, &config, 1, &count) || count == 0)
    return fail("EGL has no OpenGL ES 3 configuration");
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  e.context = eglCreateContext(e.display, config, EGL_NO_CONTEXT, contextAttribs);
  if (e.context == EGL_NO_CONTEXT) return fail("EGL cannot make an OpenGL ES 3.0 context");
  // A surfaceless context is made current with EGL_NO_SURFACE. Otherwise a 1 x 1 pbuffer is
  // enough, as the picture goes to the framebuffer object below and not to this surface.
  if (!surfaceless) {
    const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    e.surface = eglCreatePbufferSurface(e.display, config, pbufferAttribs);
    if (e.surface == EGL_NO_SURFACE) return fail("EGL cannot make a pbuffer");
  }
  if (!eglMakeCurrent(e.display, e.surface, e.surface, e.context)) return fail("EGL cannot make the context current");

  c->width_ = width;
  c->height_ = height;
  GLuint fbo = 0, color = 0, depth = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  // Stored before the completeness test, so that the destructor also deletes them when that test
  // fails.
  c->fbo_ = fbo;
  c->color_ = color;
  c->depth_ = depth;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    return fail("the offscreen framebuffer is incomplete");
  return c;
}

OffscreenContext::~OffscreenContext() {
  if (!egl_ || egl_->display == EGL_NO_DISPLAY) return;
  // GL names can be deleted only while their context is current, so it is made current first and
  // released before it is destroyed.
  if (egl_->context != EGL_NO_CONTEXT) {
    eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(egl_->display, egl_->context);
  }
  if (egl_->surface != EGL_NO_SURFACE) eglDestroySurface(egl_->display, egl_->surface);
}

void OffscreenContext::MakeCurrent() {
  eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

std::vector<std::uint8_t> OffscreenContext::ReadPixels() {
  MakeCurrent();
  return ReadFramebuffer(width_, height_);
}

std::string OffscreenContext::renderer() const {
  // Answers for the context current on this thread; null, as when there is none, becomes an empty
  // string.
  const GLubyte* r = glGetString(GL_RENDERER);
  return r ? reinterpret_cast<const char*>(r) : "";
}

std::vector<std::uint8_t> ReadFramebuffer(int width, int height) {
  // The cast comes first so that the whole product is computed as std::size_t and a large picture
  // does not overflow int.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL's first row is the bottom one.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows from the outside in through tmp. With height 5, row 0 changes places with 4 and row
  // 1 with 3, while row 2 is its own mirror and stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = px.data() + y * row;
    std::uint8_t* b = px.data() + (height - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  // Byte 3 of each pixel is alpha. Whatever drawing left there is replaced, so the picture is
  // opaque.
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return px;
}

bool SavePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // A buffer that is too short is refused, as the writer would read past its end; the tail of a
  // longer one is ignored.
  if (rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
  // A little larger than the default's files, written several times faster
  // (a run's frames are many).
  stbi_write_png_compression_level = 3;
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine
