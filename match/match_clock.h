#pragma once
// The match clock: counts the played (scaled) game time, shows it as the
// minutes of a ninety-minute match, and calls full time when the match's
// length is over: the game freezes behind the full-time panel.
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/gameobject.h"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine

namespace football {

class MatchClock : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  // Game seconds a whole match lasts; the stored "MatchMinutes" overrides it.
  float matchSeconds = 180.0f;
  // What the clock shows at full time.
  float shownMinutes = 90.0f;
  // Shown at full time.
  engine::Ref<engine::GameObject> fullTimePanel;

  // The clock of the running match, or none.
  static const engine::EngineLocal<engine::Ref<MatchClock>> instance;

  void Awake() override;
  void Update() override;

  float elapsed() const { return elapsed_; }
  bool finished() const { return finished_; }
  // "mm:ss" of the shown match time for `elapsed` game seconds.
  std::string Label(float elapsedSeconds) const;

  static void Reflect(engine::TypeBuilder<MatchClock>& b);

 private:
  float elapsed_ = 0.0f;
  bool finished_ = false;
};

}  // namespace football
