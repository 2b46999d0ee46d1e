#pragma once
// An OpenGL ES 3.0 context without a window (EGL: Mesa's surfaceless
// platform, else a pbuffer on the default display) drawing into its own
// framebuffer of a fixed size. For tests and for rendering without a display.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class OffscreenContext {
 public:
  // Null, with the reason in `error`, when no GL is available here.
  static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string* error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Binds the context and its framebuffer.
  void MakeCurrent();
  // The framebuffer's pixels, RGBA, top row first.
  std::vector<std::uint8_t> ReadPixels();
  std::string renderer() const;

 private:
  OffscreenContext() = default;
  struct Egl;
  std::unique_ptr<Egl> egl_;
  int width_ = 0;
  int height_ = 0;
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
};

// Reads the bound framebuffer (RGBA, top row first).
std::vector<std::uint8_t> ReadFramebuffer(int width, int height);
// Writes RGBA pixels (top row first) as a PNG; false when the file cannot be written.
bool SavePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
