/*
 * Bakes the ten digits of a font file into one texture and records where each lies and how to
 * space it. Glyph measures are divided by the height of "0", so a caller only multiplies by the
 * digit height it wants. The texture is created last, so after a failed first Load ready() stays
 * false. Load needs a current GL context.
 */
#include "platform/render/gl/digit_atlas.h"

#include <fstream>
#include <iterator>
#include <vector>

#include <stb_truetype.h>

namespace engine::gl {

DigitAtlas::~DigitAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool DigitAtlas::Load(const std::string& fontPath, std::string* error) {
  std::ifstream in(fontPath, std::ios::binary);
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (ttf.empty()) {
    if (error) *error = "cannot read the font " + fontPath;
    return false;
  }
  const int w = 512, h = 128;
  const float pixelHeight = 96.0f;
  std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h);
  stbtt_bakedchar chars[10];
  // A result of zero or less means that not all ten digits fitted into the bitmap.
  if (stbtt_BakeFontBitmap(ttf.data(), 0, pixelHeight, bitmap.data(), w, h, '0', 10, chars) <= 0) {
    if (error) *error = "the font " + fontPath + " has no room for its digits";
    return false;
  }
  // Measure the height of a digit ("0") to express glyphs in digit heights.
  float digitHeight = static_cast<float>(chars[0].y1 - chars[0].y0);
  // Keeps the divisions below away from zero if "0" has an empty box.
  if (digitHeight <= 0.0f) digitHeight = pixelHeight * 0.7f;
  for (int i = 0; i < 10; ++i) {
    const stbtt_bakedchar& c = chars[i];
    Glyph& g = glyphs_[static_cast<std::size_t>(i)];
    g.u0 = static_cast<float>(c.x0) / w;
    g.v0 = static_cast<float>(c.y0) / h;
    g.u1 = static_cast<float>(c.x1) / w;
    g.v1 = static_cast<float>(c.y1) / h;
    g.width = (c.x1 - c.x0) / digitHeight;
    g.height = (c.y1 - c.y0) / digitHeight;
    g.xOffset = c.xoff / digitHeight;
    // yoff counts downward from the baseline to the glyph's top, hence the sign change: a yoff of
    // -70 with 70 rows gives 0, a glyph resting on the baseline.
    g.yOffset = -(c.yoff + (c.y1 - c.y0)) / digitHeight;  // bottom of the glyph above the baseline
    g.advance = c.xadvance / digitHeight;
  }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

}  // namespace engine::gl
