/*
 * Draws every Nth engine frame offscreen, saves it as a PNG and finally writes the average rate.
 * Render keeps the count and the times of the first and last saved frames, from which WriteRate,
 * called by the destructor, works out the rate. A failed save fills failure_, which ends the
 * drawing for good.
 */
#include "platform/hud/offscreen_frames.h"

#include <cstdio>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/hud/offscreen_view.h"
#include "platform/render/camera.h"

namespace engine {

std::unique_ptr<OffscreenFrames> OffscreenFrames::Create(Engine& engine, Options options, std::string* error) {
  std::unique_ptr<OffscreenFrames> f(new OffscreenFrames());
  f->view_ = OffscreenView::Create(&engine.assets(), options.width, options.height, error);
  if (!f->view_) return nullptr;
  f->options_ = std::move(options);
  return f;
}

OffscreenFrames::~OffscreenFrames() { WriteRate(); }

void OffscreenFrames::Render(Engine& engine) {
  const TimeState& t = engine.timeState();
  // Added before the early return, so a drawn frame also gets the time of the skipped ones: 0.06 s
  // for every third frame at 0.02 s.
  sinceLast_ += t.deltaTime;
  if (!failure_.empty() || options_.every <= 0 || t.frameCount % options_.every != 0) return;
  Scene* scene = engine.scene();
  if (!scene) return;
  view_->Draw(*scene, Camera::main(), sinceLast_, true, overlay_);
  sinceLast_ = 0.0f;
  // Numbered without gaps, as video tools read them.
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06ld.png", written_ + 1);
  const std::string path = (std::filesystem::path(options_.folder) / name).string();
  if (!view_->Save(path)) {
    failure_ = "cannot write the frame " + path;
    log::Error(failure_);
    return;
  }
  if (++written_ == 1) {
    firstTime_ = t.unscaledTime;
    firstStep_ = t.unscaledDeltaTime;
  }
  lastTime_ = t.unscaledTime;
}

void OffscreenFrames::WriteRate() {
  // How fast the frames went by on average (a window's run has frames of any
  // length), for a video made of them (scripts/make_video).
  double rate = 0.0;
  // Frames are counted by the gaps between them: 61 frames over 2 s give 30. A single frame has no
  // gap, so its own step stands in.
  if (written_ > 1 && lastTime_ > firstTime_)
    rate = static_cast<double>(written_ - 1) / (lastTime_ - firstTime_);
  else if (written_ == 1 && firstStep_ > 0.0f)
    rate = 1.0 / (static_cast<double>(firstStep_) * options_.every);
  if (rate <= 0.0) return;
  const std::string path = (std::filesystem::path(options_.folder) / "frames.txt").string();
  if (std::FILE* f = std::fopen(path.c_str(), "w")) {
    std::fprintf(f, "frames_per_second %.4g\n", rate);
    std::fclose(f);
  }
}

}  // namespace engine
