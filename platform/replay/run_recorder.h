#pragma once
// Records a run as it is played (an engine system): each frame's time step,
// every input change the input facility applies, the buttons clicked on the
// screen, and every second the run's fingerprint (RunHash). It must come
// after the input system among the engine's systems, so that a frame's
// changes are all in when it writes them.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/replay/replay_file.h"
#include "platform/replay/run_hash.h"

namespace engine {

class Button;
class InputSystem;

class RunRecorder : public EngineSystem {
 public:
  static constexpr long kCheckpointFrames = 60;

  // Creates the file and writes the header; null with the reason.
  static std::unique_ptr<RunRecorder> Open(const std::string& path, const ReplayHeader& header, std::string* error);

  // Hears the input's changes from now on.
  void Listen(InputSystem& input);
  // A button clicked on the screen, about to act.
  void NoteClick(const Button& button);
  // The program changed one of its own choices (as the header's "run" holds
  // them) before the next frame.
  void NoteRunChange(const nlohmann::json& run) { runChanges_.push_back(run); }

  void BeginFrame(Engine& engine) override;
  void Render(Engine& engine) override;
  // The end record; false with the reason when the file is not whole.
  bool Finish(Engine& engine, std::string* error);

 private:
  RunRecorder() = default;
  ReplayWriter writer_;
  const InputMap* map_ = nullptr;
  std::vector<InputChange> changes_;
  std::vector<std::string> clicks_;
  std::vector<nlohmann::json> runChanges_;
};

}  // namespace engine
