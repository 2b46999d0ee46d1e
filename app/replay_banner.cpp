/*
 * Draws the replay band and hooks it to whatever shows the run's frames. InstallReplayBanner does
 * nothing without a replayer, so it must run after the replayer, window and frame systems are
 * added.
 */
#include "app/replay_banner.h"

#include <algorithm>

#include "platform/assets/string_table.h"
#include "platform/core/engine.h"
#include "platform/hud/hud_layer.h"
#include "platform/hud/offscreen_frames.h"
#include "platform/hud/overlay_painter.h"
#include "platform/replay/run_replayer.h"
#include "platform/window/window_system.h"

namespace app {

void DrawReplayBanner(engine::OverlayPainter& p, long frame, long frames) {
  const engine::Vec2 size = p.size();
  // One unit is a hundredth of the shorter side: at 1280x720 it is 7.2 pixels, so the band ends at
  // x 259.2, y 64.8.
  const float unit = std::min(size.x, size.y) / 100.0f;
  const engine::Vec2 min(2.0f * unit, 2.0f * unit), max(36.0f * unit, 9.0f * unit);
  p.FillRect(min, max, engine::Vec4(0.60f, 0.06f, 0.06f, 0.85f), 1.5f * unit);
  // Frame 45 of 180 gives 25; an empty replay gives 100, and frames past the end stay at 100.
  const long percent = frames > 0 ? std::clamp(frame * 100 / frames, 0L, 100L) : 100;
  p.Text((min + max) * 0.5f, 4.0f * unit, engine::Vec4(1.0f), engine::Tr("replay.banner", {std::to_string(percent)}));
}

void InstallReplayBanner(engine::Engine& eng) {
  const engine::RunReplayer* replayer = eng.system<engine::RunReplayer>();
  if (!replayer) return;
  auto draw = [&eng, replayer](engine::OverlayPainter& p) {
    DrawReplayBanner(p, eng.timeState().frameCount, replayer->frames());
  };
  if (auto* window = eng.system<engine::WindowSystem>()) window->hud().AddOverlay(draw);
  if (auto* frames = eng.system<engine::OffscreenFrames>()) frames->SetOverlay(draw);
}

}  // namespace app
