#pragma once
// A throw-away asset folder for loader tests: write files into it, load
// scenes from it, and read back the load error.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "platform/assets/load_context.h"
#include "platform/core/engine.h"

namespace engine::test {

// The start of a PNG of `width` x `height`: enough for the loaders' picture
// check, which reads only the header.
inline std::string PngHeader(unsigned width, unsigned height) {
  std::string b("\x89PNG\r\n\x1a\n", 8);
  b += std::string("\0\0\0\x0dIHDR", 8);
  for (unsigned v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
  b += std::string("\x08\x06\0\0\0\0\0\0\0", 9);  // 8-bit RGBA, then a CRC nobody checks
  return b;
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
