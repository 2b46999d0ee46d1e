#pragma once
// Plays a recorded run back (an engine system): the runner takes each
// frame's time step from here, the input system the recorded changes, and
// the buttons clicked are clicked again at the start of their frames. After
// every frame the recording checked, where the bodies stand is compared, so
// that a run which left the recording says where. It must come first among
// the engine's systems: the clicks act before anything else in the frame.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/replay/replay_file.h"

namespace engine {

class Button;
class InputSystem;

class RunReplayer : public EngineSystem {
 public:
  explicit RunReplayer(Replay replay) : replay_(std::move(replay)) {}

  const Replay& replay() const { return replay_; }
  long frames() const { return replay_.frames(); }
  // The time step of frame `frame` (from 1).
  float FrameDt(long frame) const { return replay_.dt[static_cast<std::size_t>(frame - 1)]; }
  // Hands the recorded changes to the input; false with the reason when a
  // named input is not in its map.
  bool DriveInput(InputSystem& input, std::string* error);
  // The screen's own clicks do not count in a replay.
  static void DropLiveClicks(std::vector<Ref<Button>>& clicks) { clicks.clear(); }

  // Hands each recorded change of the program's own choices over at the
  // start of its frame.
  void SetRunChangeHandler(std::function<void(const nlohmann::json&)> handler) { runChanged_ = std::move(handler); }

  void BeginFrame(Engine& engine) override;
  void Render(Engine& engine) override;

  // "" while the run follows the recording, else how it left it (first time).
  const std::string& divergence() const { return divergence_; }

 private:
  void Diverged(const std::string& why);

  Replay replay_;
  std::function<void(const nlohmann::json&)> runChanged_;
  std::size_t nextRunChange_ = 0;
  std::size_t nextClick_ = 0;
  std::size_t nextCheckpoint_ = 0;
  std::string divergence_;
};

}  // namespace engine
