#pragma once
// A throw-away asset folder for loader tests: write files into it, load
// scenes from it, and read back the load error.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "platform/assets/load_context.h"
#include "platform/core/engine.h"
#include "platform/render/offscreen_context.h"

namespace engine::test {

// The start of a PNG of `width` x `height`, its pixels missing: a header the
// loaders' picture check reads before it decodes the rest.
inline std::string PngHeader(unsigned width, unsigned height) {
  std::string b("\x89PNG\r\n\x1a\n", 8);
  b += std::string("\0\0\0\x0dIHDR", 8);
  for (unsigned v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
  b += std::string("\x08\x06\0\0\0\0\0\0\0", 9);  // 8-bit RGBA, then a CRC nobody checks
  return b;
}

// A whole PNG of `width` x `height` grey pixels.
inline std::string Png(int width, int height) {
  const auto file = std::filesystem::temp_directory_path() / ("png_" + std::to_string(::getpid()) + ".png");
  SavePng(file.string(), width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 128));
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  return bytes;
}

class TempAssets {
 public:
  explicit TempAssets(const std::string& tag, std::initializer_list<const char*> folders = {"scenes"}) {
    static int made = 0;
    root_ = std::filesystem::temp_directory_path() /
            (tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
    std::filesystem::remove_all(root_);
    for (const char* f : folders) std::filesystem::create_directories(root_ / f);
  }
  ~TempAssets() { std::filesystem::remove_all(root_); }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::filesystem::path& root() const { return root_; }
  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }
  // The LoadError text of loading scene `name`, or "" when it loads.
  static std::string LoadErrorOf(Engine& e, const std::string& name) {
    try {
      e.LoadScene(name);
    } catch (const LoadError& err) {
      return err.what();
    }
    return "";
  }

 private:
  std::filesystem::path root_;
};

}  // namespace engine::test
