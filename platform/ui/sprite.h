#pragma once
// A picture: a PNG file under the asset folder (UI images, icons, material
// textures), or pixels made in memory by code (a pitch's lines, a kit's
// numbers). Pixels are sent to the GPU when the renderer first draws the
// picture, and again after SetPixels.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/load_context.h"
#include "platform/core/object.h"

namespace engine {

// Pixels of a picture made in memory, rows top first: one byte per pixel
// (coverage, read as red) or four (RGBA).
struct Pixels {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<std::uint8_t> pixels;
};

// How a picture is sampled.
struct Sampling {
  bool nearest = false;  // magnified as blocks, not smoothed (stripes, pixel art)
  bool clamp = false;    // its edges stretch instead of repeating
};

class Sprite : public Object {
 public:
  explicit Sprite(std::string path) : path_(std::move(path)), key_(NextKey()) {}
  // A picture made by code; `name` is how messages call it.
  Sprite(std::string name, Pixels image, Sampling sampling = {})
      : path_(std::move(name)),
        image_(std::make_shared<Pixels>(std::move(image))),
        sampling_(sampling),
        key_(NextKey()) {}

  // Path relative to the asset folder (the name of a picture made in memory).
  const std::string& path() const { return path_; }
  bool inMemory() const { return image_ != nullptr; }
  const std::shared_ptr<const Pixels>& image() const { return image_; }
  const Sampling& sampling() const { return sampling_; }
  // Replaces the pixels of a picture made in memory.
  void SetPixels(Pixels image) {
    image_ = std::make_shared<Pixels>(std::move(image));
    ++version_;
  }
  // Unique per picture of the process; with the version, what the GPU copy is keyed by.
  std::uint64_t key() const { return key_; }
  unsigned version() const { return version_; }

 private:
  static std::uint64_t NextKey() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
  }
  std::string path_;
  std::shared_ptr<const Pixels> image_;
  Sampling sampling_;
  std::uint64_t key_;
  unsigned version_ = 0;
};

// Textures of materials are the same kind of picture.
using Texture = Sprite;

// Pictures are small icons and sprites; these bounds keep a broken or hostile
// file from taking the memory (a tiny PNG can claim a huge size).
inline constexpr std::size_t kMaxPictureBytes = 16 * 1024 * 1024;
inline constexpr int kMaxPictureSide = 8192;

// Why `bytes` is not a picture the game can draw, or "": the header's kind
// and size, then every pixel decoded.
std::string PictureProblem(const std::string& bytes);
// The header's part of it alone (before a decode that follows anyway).
std::string PictureHeaderProblem(const std::string& bytes);
// The picture's pixels (RGBA, rows top first) into `out`, or why not.
std::string DecodePicture(const std::string& bytes, Pixels& out);

// A sprite field holds the picture's path; the file must be a picture inside
// the asset folder (checked when the file that names it loads).
void ReadValue(std::shared_ptr<Sprite>& out, const Json& j, LoadContext& ctx);
struct WriteContext;
Json WriteValue(const std::shared_ptr<Sprite>& v, const WriteContext& ctx);

}  // namespace engine
