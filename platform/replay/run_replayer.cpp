/*
 * Plays a loaded replay into an engine and checks that the run stays the same. DriveInput hands
 * over the input timeline, BeginFrame applies the run changes and clicks that are due, and Render
 * compares fingerprints. Each kind of record has a cursor that only moves forward, so the records
 * must be in frame order. A mismatch is noted in divergence_ and playback goes on.
 */
#include "platform/replay/run_replayer.h"

#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/physics/body_hash.h"
#include "platform/replay/run_hash.h"
#include "platform/replay/run_recorder.h"
#include "platform/ui/ui_components.h"

namespace engine {
namespace {

// The object at `path` in the current scene, else among the kept objects.
GameObject* FindByPath(Engine& engine, const std::string& path) {
  for (Scene* s : {engine.scene(), engine.keptScene()})
    if (s)
      if (GameObject* g = s->Find(path)) return g;
  return nullptr;
}

}  // namespace

bool RunReplayer::DriveInput(InputSystem& input, std::string* error) {
  std::string why;
  // Names are bound before the timeline is built, because a named input has no map entry until
  // then.
  if (!replay_.BindNames(input.state().map(), why)) {
    if (error) *error = why;
    return false;
  }
  input.UseRecording(replay_.Timeline());
  return true;
}

void RunReplayer::Diverged(const std::string& why) {
  // Only the first mismatch is kept and logged, as later ones tend to follow from it.
  if (!divergence_.empty()) return;
  divergence_ = why;
  log::Error("replay " + replay_.file + ": " + why);
}

void RunReplayer::BeginFrame(Engine& engine) {
  const long frame = engine.timeState().frameCount;
  const auto& changes = replay_.runChanges;
  // Comparing with <= also takes records of frames already past, so one of them cannot block the
  // cursor.
  for (; nextRunChange_ < changes.size() && changes[nextRunChange_].frame <= frame; ++nextRunChange_)
    if (runChanged_) runChanged_(changes[nextRunChange_].run);
  const auto& clicks = replay_.clicks;
  for (; nextClick_ < clicks.size() && clicks[nextClick_].frame <= frame; ++nextClick_) {
    const std::string& path = clicks[nextClick_].path;
    GameObject* g = FindByPath(engine, path);
    Button* b = g ? g->GetComponent<Button>() : nullptr;
    if (!b) {
      Diverged("frame " + std::to_string(frame) + " clicks the button \"" + path + "\", which is not there");
      continue;
    }
    // A button that exists but is inactive or disabled is passed over without counting as a
    // divergence.
    if (b->isActiveAndEnabled()) b->Click();
  }
}

void RunReplayer::Render(Engine& engine) {
  const long frame = engine.timeState().frameCount;
  const auto& checks = replay_.checkpoints;
  for (; nextCheckpoint_ < checks.size() && checks[nextCheckpoint_].frame <= frame; ++nextCheckpoint_) {
    // A checkpoint for an earlier frame is dropped, since that state is gone: at frame 61, one for
    // frame 60 is skipped.
    if (checks[nextCheckpoint_].frame < frame) continue;
    const std::uint64_t now = RunHash(engine);
    if (now != checks[nextCheckpoint_].hash)
      Diverged("the run left the recording by frame " + std::to_string(frame) + ": its fingerprint is " +
               HashText(now) + ", recorded " + HashText(checks[nextCheckpoint_].hash) +
               " (the file was changed, or the game or its data since it was recorded)");
  }
  // Runs only on the recording's last frame, with the same keying of run hash and file digest as
  // the end record.
  if (frame == frames() && EndHash(RunHash(engine), replay_.digest) != replay_.endHash)
    Diverged(
        "the run's end does not match the file's end record (the file was changed, or the run left the "
        "recording in its last frames)");
}

}  // namespace engine
