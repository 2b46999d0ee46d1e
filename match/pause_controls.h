#pragma once
// How a person pauses and continues: Escape or a Start button opens the
// pause panel (and freezes the match), also over the goal picture; the open
// panel's own buttons and keys take it from there (Escape continues). After
// a goal any other button continues, once the goal picture has been up for a
// moment. A match between two computer teams continues by itself. The press
// that acts here is not seen by the rest of the game.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/gameobject.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class MatchClock;
class Pause;

class PauseControls : public engine::Component {
 public:
  engine::Ref<Pause> pause;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<MatchClock> clock;
  // Named buttons that pause and resume (besides Escape).
  std::vector<std::string> pauseButtons{"P1_Start", "P2_Start"};
  // Real seconds the goal picture stays before a press continues.
  float goalHoldSeconds = 0.6f;
  // Real seconds after which a match without people continues by itself (below 0: never).
  float autoContinueSeconds = 1.0f;

  void Awake() override;
  void Update() override;

  // The panel's buttons.
  void OpenPause();
  void Resume();
  bool paused() const { return panel && panel->activeSelf(); }

  static void Reflect(engine::TypeBuilder<PauseControls>& b);

 private:
  bool PausePressed() const;
  void HandleGoalWait();
  bool waitingAfterGoal_ = false;
  double goalAt_ = 0.0;
};

}  // namespace football
