#pragma once
// Frames of a run without a display (an engine system): every Nth frame is
// drawn offscreen, as the main camera sees it with the HUD, and saved as a
// PNG numbered without gaps (frame_000001.png, frame_000002.png, ...) in a
// folder, with frames.txt saying how many of them make a second. Drawing reads the scene
// only, so the run is the same with frames as without.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace engine {

class OffscreenView;
class OverlayPainter;

class OffscreenFrames : public EngineSystem {
 public:
  struct Options {
    std::string folder;
    int every = 1;
    int width = 1280;
    int height = 720;
  };
  // Null with the reason when nothing can be drawn here.
  static std::unique_ptr<OffscreenFrames> Create(Engine& engine, Options options, std::string* error);
  ~OffscreenFrames() override;

  void Render(Engine& engine) override;
  // Drawn over every frame, above the HUD (what the window would draw over it).
  void SetOverlay(std::function<void(OverlayPainter&)> overlay) { overlay_ = std::move(overlay); }

  long written() const { return written_; }
  // Why frames stopped being written ("" while all went well).
  const std::string& failure() const { return failure_; }

 private:
  OffscreenFrames() = default;
  void WriteRate();
  Options options_;
  std::unique_ptr<OffscreenView> view_;
  float sinceLast_ = 0.0f;
  long written_ = 0;
  double firstTime_ = 0.0;
  double lastTime_ = 0.0;
  float firstStep_ = 0.0f;
  std::string failure_;
  std::function<void(OverlayPainter&)> overlay_;
};

}  // namespace engine
