/*
 * Carries a windowed run from the lobby's agreement through a network match and back to the lobby.
 * The run loop calls Step between frames; whether match_ is set decides if Step drives the window
 * itself or returns false and leaves the frame to the loop. StartMatch and EndMatch set and clear
 * match_ together with the click relay that points into it. Step also keeps asking_ and waiting_,
 * which the HUD callback Draw reads to choose its message.
 */
#include "app/window_online.h"

#include <chrono>
#include <cstdio>

#include "app/match_report.h"
#include "app/net_match.h"
#include "app/net_runner.h"
#include "app/online_lobby.h"
#include "match/game_settings.h"
#include "platform/core/engine.h"
#include "platform/hud/hud_layer.h"
#include "platform/hud/overlay_painter.h"
#include "platform/input/input_state.h"
#include "platform/replay/run_recorder.h"
#include "platform/ui/ui_components.h"
#include "platform/window/window_system.h"

namespace app {
namespace {
// Late inputs are said on the screen once the wait is noticeable.
constexpr double kShowWaitingSeconds = 0.5;
}  // namespace

// Null for a run without --host or --join, so the caller has to test online() before using the
// result as a scene name.
const char* WindowOnline::StartScene(const Options& o) { return o.online() ? football::scenes::kPlayOnline : nullptr; }

WindowOnline::WindowOnline(engine::Engine& eng, engine::WindowSystem& window, const Options& o)
    : engine_(eng), window_(window), options_(o) {
  auto lobby = std::make_unique<OnlineLobby>(eng, o);
  // The raw pointer is taken before the move: the engine owns the lobby from the next line on, and
  // lobby_ only refers to it.
  lobby_ = lobby.get();
  eng.AddSystem(std::move(lobby));
  if (!o.host.empty()) lobby_->Host();
  if (!o.join.empty()) lobby_->Join(o.join);
  window.hud().AddOverlay([this](engine::OverlayPainter& p) { Draw(p); });
}

// Defined here, where NetMatch is a complete type, because the unique_ptr member needs that to
// delete it.
WindowOnline::~WindowOnline() = default;

// Seconds on the steady clock, which changes to the system time do not move. Its starting point is
// arbitrary, so only differences between two values mean something.
double WindowOnline::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void WindowOnline::StartMatch() {
  // A recording of this run stops here: the match is recorded on its own,
  // from its first frame, as both machines play it.
  if (auto* recorder = engine_.system<engine::RunRecorder>()) {
    std::string why;
    if (!recorder->Finish(engine_, &why))
      std::fprintf(stderr, "football: %s\n", why.c_str());
    else
      std::fprintf(stderr, "football: recorded %ld frames to %s; the match over the network is recorded on its own\n",
                   engine_.timeState().frameCount, options_.record.c_str());
    engine_.RemoveSystem(recorder);
  }
  NetAgreement agreement = lobby_->TakeAgreement();
  // Copied out first, because the agreement is moved into NetMatch::Start while the role is still
  // needed for the file name.
  const NetRole role = agreement.role;
  // --record with --host / --join is the match's; otherwise the data folder keeps the last one.
  const std::string recordTo = options_.online() && firstMatch_ && !options_.record.empty()
                                   ? options_.record
                                   : DefaultOnlineReplay(engine_, role);
  // Cleared before the start is tried, so even a match that fails to begin uses up the --record
  // path; later ones go to the default replay file.
  firstMatch_ = false;
  match_ = NetMatch::Start(engine_, std::move(agreement), options_, recordTo, true);
  if (!match_) {
    lobby_->Say(engine::Tr("online.could_not_begin"));
    engine_.RequestSceneLoad(football::scenes::kPlayOnline);
    return;
  }
  NetMatch* m = match_.get();
  window_.SetClickRelay([m](std::vector<engine::Ref<engine::Button>>& clicks) {
    // Buttons are passed on by their object's path, which the other machine can look up too,
    // unlike a pointer. Clearing the list leaves the window no clicks to handle on its own, so
    // they act only through the match.
    for (const auto& b : clicks)
      if (b && b->isActiveAndEnabled()) m->Click(b->gameObject()->path());
    clicks.clear();
  });
}

void WindowOnline::EndMatch() {
  // The ending text belongs to the match and has to be read before the reset below destroys it.
  std::string words = match_->ending();
  const bool inMatch = engine_.scene() && engine_.scene()->name() == std::string(football::scenes::kMatch);
  match_.reset();
  // The relay holds a raw pointer to the match just destroyed, so it has to go before the window
  // handles clicks again.
  window_.SetClickRelay(nullptr);
  asking_ = false;
  if (words.empty()) words = engine::Tr("online.over");
  // The cast matters because toupper is undefined for negative values, which bytes of non-ASCII
  // text can be where char is signed.
  words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
  lobby_->Say(words);
  // A match that ended where it was goes back to the screen it came from, which says why.
  if (inMatch) engine_.RequestSceneLoad(football::scenes::kPlayOnline);
}

bool WindowOnline::Step(MatchWatcher& watcher, long& frames) {
  if (!match_ && lobby_->agreed()) StartMatch();
  if (!match_) return false;
  const double now = Now();
  switch (match_->Next(now)) {
    case NetMatch::Step::Run:
      // A fixed step, not the measured time, so that both machines advance the match by the same
      // amount each frame.
      engine_.Frame(1.0f / 60.0f);
      ++frames;
      watcher.AfterFrame(engine_);
      // The clock is read again because the frame itself took time since now was taken.
      match_->AfterFrame(Now());
      waiting_ = 0.0;
      break;
    case NetMatch::Step::Wait:
      waiting_ = match_->waitingSeconds(now);
      window_.Idle(engine_, true);
      break;
    case NetMatch::Step::AskPeerLeft: {
      asking_ = true;
      window_.Idle(engine_, true);
      engine::InputState& in = match_->devices();
      // No engine frame runs while the question is open, so the match's device state is advanced
      // here before its keys are read.
      in.BeginFrame();
      const bool playOn =
          in.KeyDown(engine::KeyCode::Return) || in.KeyDown(engine::KeyCode::KeypadEnter) || in.ButtonDown("P1_A");
      const bool end = in.KeyDown(engine::KeyCode::Escape) || in.ButtonDown("P1_B");
      // If both answers arrive together, playing on wins, since playOn is what gets passed.
      if (playOn || end) {
        asking_ = false;
        match_->ChooseAfterPeerLeft(playOn);
      }
      break;
    }
    // EndMatch destroys the match, which is why match_ is tested again below. This call still
    // returns true, and the next one returns false unless the lobby has a new agreement.
    case NetMatch::Step::Over: EndMatch(); break;
  }
  // Closing the window leaves the match: the other is told.
  if (match_ && engine_.quitRequested()) match_->Leave();
  return true;
}

void WindowOnline::Draw(engine::OverlayPainter& p) const {
  if (!match_) return;
  const engine::Vec2 size = p.size();
  // One unit is a hundredth of the shorter side. At 1920 by 1080 it is 10.8, and the question's
  // half width is min(864, 810) = 810; at 1080 by 1920 it is min(486, 810) = 486, so the panel
  // still fits a tall window.
  const float unit = std::min(size.x, size.y) / 100.0f;
  const engine::Vec2 centre = size * 0.5f;
  if (asking_) {
    const engine::Vec2 half(std::min(size.x * 0.45f, 75.0f * unit), 16.0f * unit);
    p.FillRect(centre - half, centre + half, engine::Vec4(0.05f, 0.07f, 0.12f, 0.92f), 2.0f * unit);
    p.Text(centre + engine::Vec2(0.0f, -7.0f * unit), 5.5f * unit, engine::Vec4(1.0f), "The other player has left");
    p.Text(centre + engine::Vec2(0.0f, 5.0f * unit), 3.6f * unit, engine::Vec4(0.8f, 0.82f, 0.9f, 1.0f),
           "A or Enter: play on against the computer    B or Esc: end the match");
    return;
  }
  // Shorter waits draw nothing, so the notice does not flicker at each slightly late input; a
  // frame that runs sets waiting_ back to zero and removes it.
  if (waiting_ >= kShowWaitingSeconds) {
    const engine::Vec2 at(centre.x, size.y * 0.18f);
    const engine::Vec2 half(40.0f * unit, 4.5f * unit);
    p.FillRect(at - half, at + half, engine::Vec4(0.05f, 0.07f, 0.12f, 0.85f), 1.5f * unit);
    p.Text(at, 4.0f * unit, engine::Vec4(1.0f), "Waiting for the other player...");
  }
}

}  // namespace app
