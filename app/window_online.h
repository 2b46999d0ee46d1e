#pragma once
// Network play in the window: the "Play online" screen's lobby, and the
// match with another machine once both agree. While a match runs, frames go
// at 1/60 s when both machines' inputs are in (the window is drawn as it
// stands while they are late, and says so after a moment), the buttons this
// player clicks go to both matches, and when the other player leaves he is
// asked whether the computer plays on or the match ends.
#include <memory>
#include <string>

#include "app/options.h"

namespace engine {
class Engine;
class OverlayPainter;
class WindowSystem;
}  // namespace engine

namespace app {

class MatchWatcher;
class NetMatch;
class OnlineLobby;

class WindowOnline {
 public:
  // Installs the lobby; with --host / --join it starts hosting or joining.
  WindowOnline(engine::Engine& engine, engine::WindowSystem& window, const Options& options);
  ~WindowOnline();

  // A match with another machine is being played.
  bool playing() const { return match_ != nullptr; }
  // Between frames: starts a match the lobby agreed on. When playing, takes
  // the window a step further (a frame of the match, or a frame of the
  // window while waiting) and returns true; false when not playing.
  bool Step(MatchWatcher& watcher, long& frames);
  // The scene a run with --host / --join starts in.
  static const char* StartScene(const Options& options);

 private:
  void StartMatch();
  void EndMatch();
  void Draw(engine::OverlayPainter& painter) const;
  double Now() const;

  engine::Engine& engine_;
  engine::WindowSystem& window_;
  Options options_;
  OnlineLobby* lobby_ = nullptr;
  std::unique_ptr<NetMatch> match_;
  bool asking_ = false;
  double waiting_ = 0.0;
  bool firstMatch_ = true;
};

}  // namespace app
