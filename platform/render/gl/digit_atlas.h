#pragma once
// The digits 0-9 of the bold font in one small R8 texture, for the numbers on
// the figures' shirts.
#include <array>
#include <string>

#include "platform/render/gl/gl.h"

namespace engine::gl {

struct Glyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture rectangle, v0 the top
  float width = 0, height = 0;           // in units of the digit height
  float xOffset = 0, yOffset = 0;        // from the pen position, y up, same units
  float advance = 0;
};

class DigitAtlas {
 public:
  DigitAtlas() = default;
  ~DigitAtlas();
  DigitAtlas(const DigitAtlas&) = delete;
  DigitAtlas& operator=(const DigitAtlas&) = delete;

  // Bakes the digits of a TrueType file; false (with the reason) when it cannot.
  bool Load(const std::string& fontPath, std::string* error);
  bool ready() const { return texture_ != 0; }
  GLuint texture() const { return texture_; }
  const Glyph& digit(int d) const { return glyphs_[static_cast<std::size_t>(d)]; }

 private:
  GLuint texture_ = 0;
  std::array<Glyph, 10> glyphs_{};
};

}  // namespace engine::gl
