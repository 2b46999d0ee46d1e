#pragma once
// The shape of a team that moves with the ball. Each field spot (a marker of
// the phase of play) is moved along the pitch by `along` times the ball's
// distance from the halfway line, seen from the team (up is toward the goal
// it attacks), at most `alongBack` toward its own goal and `alongForward`
// toward the other; and across by `across` times the ball's distance from
// the middle, at most `acrossLimit` either way. Every spot of a team moves
// alike, so the lines keep their distances; a moved spot stays inside the
// pitch (`inside`: half length and half width), and comes a share of the way
// toward the ball (`pullDefending`, `pullAttacking`). With the ball with his team,
// the `supportMates` outfield players nearest the carrier leave their spots
// to offer him a pass `supportDistance` away, on their own side of him and a
// little ahead. All zero: the spots stand where their markers are.
//
// On the field positions' object (the game manager's `placesManager`).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

class FormationShift : public engine::Component {
 public:
  float along = 0.0f;
  float alongBack = 0.0f;
  float alongForward = 0.0f;
  float across = 0.0f;
  float acrossLimit = 0.0f;
  // Then each spot comes this share of the way toward the ball: a team
  // without the ball closes in on it, one with it stays nearer its carrier.
  float pullDefending = 0.0f;
  float pullAttacking = 0.0f;
  engine::Vec2 inside{50.0f, 32.0f};
  // A player stands once within `arrive` metres of his (moving) spot, and
  // his way there is planned again once the spot has moved `retarget` metres.
  float arrive = 1.5f;
  float retarget = 1.0f;
  int supportMates = 0;
  float supportDistance = 12.0f;
  // How far ahead of the line from the carrier to his own spot a supporting
  // mate goes (0: on that line; 1: as much forward as out to his side).
  float supportAhead = 0.6f;

  // `spot` moved for the ball at `ball`, for a team attacking toward
  // `forward` (+1: +x, -1: -x) that has the ball (`attacking`) or not.
  engine::Vec3 Shifted(const engine::Vec3& spot, float forward, const engine::Vec3& ball, bool attacking) const;
  // Where a supporting mate offers the carrier at `carrier` a pass, from his
  // own (moved) spot `spot`.
  engine::Vec3 Support(const engine::Vec3& carrier, const engine::Vec3& spot, float forward) const;
  // Inside the pitch by `inside`.
  engine::Vec3 Inside(engine::Vec3 at) const;

  static void Reflect(engine::TypeBuilder<FormationShift>& b);
};

}  // namespace football
