#pragma once
// What the command line asks of every match a run plays, as an engine
// system: each time a match scene becomes current (the start scene, or one
// the menu loads), --team-a / --team-b override who drives each team and
// --level how well the computer plays. The stored choices of the menus are
// already in by then.
#include "app/options.h"
#include "platform/core/engine.h"

namespace app {

class RunSetup : public engine::EngineSystem {
 public:
  // `computerFirstMatch`: teams without a command-line choice play themselves
  // in a match the run starts in (headless runs, screenshots with nobody at
  // the controls); matches reached through the menu keep the stored choices.
  // Each match says who drives whom (DescribeInput).
  RunSetup(const Options& options, bool computerFirstMatch, bool windowed, bool touchScreen);

  void SceneChanged(engine::Engine& engine, engine::Scene& scene) override;
  // False when a team choice could not be applied (the message is printed).
  bool ok() const { return ok_; }

 private:
  Options options_;
  bool computerFirst_;
  bool windowed_;
  bool touchScreen_;
  bool firstScene_ = true;
  bool ok_ = true;
};

}  // namespace app
