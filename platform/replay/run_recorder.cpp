/*
 * Queues what happens between frames and writes it under the number of the frame that BeginFrame
 * opens. Clicks, run changes and input changes wait in three vectors, which BeginFrame empties
 * after writing. Render adds fingerprints along the way, and Finish closes the file with the last
 * one.
 */
#include "platform/replay/run_recorder.h"

#include "platform/input/input_system.h"
#include "platform/ui/ui_components.h"

namespace engine {

std::unique_ptr<RunRecorder> RunRecorder::Open(const std::string& path, const ReplayHeader& header,
                                               std::string* error) {
  std::unique_ptr<RunRecorder> r(new RunRecorder());
  std::string why;
  if (!r->writer_.Open(path, header, why)) {
    if (error) *error = why;
    return nullptr;
  }
  return r;
}

void RunRecorder::Listen(InputSystem& input) {
  // The map is kept by pointer and the listener captures this, so the map must outlive the
  // recorder's use of it, and the recorder the listener's calls.
  map_ = &input.state().map();
  // What the input knew before listening: the window's size as it opened.
  InputChange size;
  size.kind = InputChange::Kind::Screen;
  size.at = input.state().screenSize();
  changes_.push_back(size);
  input.SetChangeListener([this](const InputChange& c) { changes_.push_back(c); });
}

// Stores the path, not the button, so the entry stays valid even if the click destroys the object.
void RunRecorder::NoteClick(const Button& button) { clicks_.push_back(button.gameObject()->path()); }

void RunRecorder::BeginFrame(Engine& engine) {
  const long frame = engine.timeState().frameCount;
  writer_.Frame(frame, engine.timeState().unscaledDeltaTime);
  // In the order they act: the program's choices and the clicks before the
  // frame's input is read.
  for (const nlohmann::json& run : runChanges_) writer_.RunChange(frame, run);
  for (const std::string& path : clicks_) writer_.Click(frame, path);
  if (map_)
    for (const InputChange& c : changes_) writer_.Input(frame, c, *map_);
  runChanges_.clear();
  clicks_.clear();
  changes_.clear();
}

void RunRecorder::Render(Engine& engine) {
  const long frame = engine.timeState().frameCount;
  // Frames 60 and 120 get a checkpoint; 61 leaves a remainder of 1 and gets none.
  if (frame % kCheckpointFrames == 0) writer_.Checkpoint(frame, RunHash(engine));
}

bool RunRecorder::Finish(Engine& engine, std::string* error) {
  std::string why;
  if (writer_.Finish(engine.timeState().frameCount, RunHash(engine), why)) return true;
  if (error) *error = why;
  return false;
}

}  // namespace engine
