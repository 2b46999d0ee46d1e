#pragma once
// What happened in the match during a step, for the step's `info`: every
// change of the ball's owner, every pass, shot and goal, as the match's
// statistics count them, in the order they happened.
#include <cstddef>
#include <string>
#include <vector>

#include "match/match_types.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Scene;
}
namespace football {
class MatchStatistics;
class PlayerController;
}  // namespace football

namespace agentenv {

struct StepEvent {
  enum class Kind { possession, pass, shot, goal };
  Kind kind = Kind::possession;
  football::CampTeam team = football::CampTeam::None;  // who took the ball, passed, shot or scored
  std::string player;                                  // his name ("" when nobody)
  double gameSeconds = 0.0;
  engine::Vec3 at{0.0f};  // where it happened (the shot's or pass's start), in the scene's frame
  bool ownGoal = false;
};
const char* KindName(StepEvent::Kind kind);

class EventLog {
 public:
  // A new episode in `scene`.
  void Restart(engine::Scene& scene);
  // After each frame: what is new since the last one.
  void AfterFrame(double gameSeconds);
  // The events since the last Take (moved out).
  std::vector<StepEvent> Take();
  bool empty() const { return events_.empty(); }
  const std::vector<StepEvent>& pending() const { return events_; }

 private:
  engine::Ref<football::MatchStatistics> stats_;
  engine::Ref<football::PlayerController> owner_;
  std::size_t passes_ = 0;
  std::size_t shots_ = 0;
  std::size_t goals_ = 0;
  std::vector<StepEvent> events_;
};

}  // namespace agentenv
