#pragma once
// The match's rules for the checking mode (--check), as components of the
// match scene: everybody stays inside the boards and nobody is stuck. They do
// nothing in an ordinary run; the engine's checker runs them after each frame.
#include <map>

#include "platform/core/component.h"
#include "platform/core/invariants.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class PlayerController;

// Kind "off_pitch": a player outside the pitch and its run-off; kind
// "ball_out": the ball outside the boards (the goals are inside them). The
// area is `size` (x, z) centred on this object, from `floor` up; players also
// stay below `ceiling` above it (a jump is half a metre).
class PlayAreaCheck : public engine::Component, public engine::InvariantCheck {
 public:
  engine::Vec2 size{113.0f, 76.0f};
  float floor = -0.5f;
  float ceiling = 3.0f;

  void CheckInvariants(engine::Scene& scene, std::vector<engine::InvariantBreak>& out) override;
  static void Reflect(engine::TypeBuilder<PlayAreaCheck>& b);

 private:
  bool Inside(const engine::Vec3& p) const;
};

// Kind "stuck": a player whose navigation agent has somewhere to go, more
// than `arrivedDistance` away, and who has stayed within `moveDistance` of one
// spot for `stuckSeconds` of game time. A player who cannot act (lying after
// a trip), whose agent is stopped or has arrived (standing on his spot), or
// who is driven by a person, is not waiting to move: his clock starts again.
class StuckCheck : public engine::Component, public engine::InvariantCheck {
 public:
  float stuckSeconds = 10.0f;
  float moveDistance = 0.5f;
  float arrivedDistance = 1.0f;

  void CheckInvariants(engine::Scene& scene, std::vector<engine::InvariantBreak>& out) override;
  static void Reflect(engine::TypeBuilder<StuckCheck>& b);

 private:
  struct Watch {
    engine::Vec3 anchor{0.0f};
    double seconds = 0.0;
  };
  bool WantsToMove(const PlayerController& player) const;
  std::map<const PlayerController*, Watch> watches_;
};

}  // namespace football
