#pragma once
// The rules a football game's computer players need beside their first ones
// (scene data, the AIController's `rules`). The defaults leave the first
// rules as they are; the match scene's players switch these on.
// docs/computer_players.md says what each does and the figures behind it.
namespace engine {
template <class T>
class TypeBuilder;
}

namespace football {

struct AIRules {
  // Shooting. Without `shootFromSpot` a carrier kicks as he runs into a
  // shooting spot (a trigger tagged "DD"), only the one in front of the goal
  // he attacks and only on a real entry. With it, he shoots whenever he has
  // the ball inside that spot, however he got there, once he faces the goal
  // within `shotCone` degrees, aimed `shotPostMargin` inside the post away
  // from the keeper, `shotSpread` degrees either way at most; and from up to
  // `longShotDistance` metres out, facing the goal, with no opponent but the
  // keeper near the ball's way, at a rate of `longShotChance` a second.
  bool shootFromSpot = false;
  float shotCone = 20.0f;
  float shotPostMargin = 0.8f;
  float shotSpread = 0.0f;
  float longShotDistance = 0.0f;
  float longShotChance = 0.0f;
  // How far (sideways) he reaches for a shot, how long he takes to react to
  // one, and the share of the saves he parries (pushes away) rather than holds.
  float keeperSaveReach = 1.4f;
  float keeperReaction = 0.15f;
  float keeperParryShare = 0.3f;
  // His box: the depth from his goal line and the half width.
  float keeperBoxDepth = 16.5f;
  float keeperBoxHalfWidth = 20.16f;
  // Passing. `passLaneAlongPass` tests the lane along the pass itself (an
  // opponent within `passLaneWidth` of it, plus a tenth of his distance
  // along it, closes it) besides the probe along the receiver's facing;
  // `passLeadSeconds` plays the ball ahead of a running receiver by up to
  // this much of his run (and when the ball is about to leave, a lane that
  // somebody stepped into sends it to another free mate, or he keeps it);
  // `passStrengthMax` caps the strength of a pass
  // (0: twice the distance however far: a long pass then flew over the
  // receiver's head); `passError` turns a pass by up to so many degrees.
  // The carrier's look-ahead reaches `lookAheadDistance` (0: as far as the
  // pass candidates, `distanceToPass`), and he passes away from the opposing
  // presser only once he is within `pressedPassDistance` (0: wherever he is:
  // with that a carrier passed the moment he had the ball, and the ball was
  // loose three quarters of the match).
  float lookAheadDistance = 0.0f;
  // The carrier sprints away from the opposing presser within this distance.
  float carrierSprintDistance = 5.5f;
  float pressedPassDistance = 0.0f;
  // `passTurnCone` lets the carrier play a chosen pass once he faces the
  // receiver within so many degrees (0: within about 26, turning on the ball
  // while the presser closed in).
  float passTurnCone = 0.0f;
  bool passLaneAlongPass = false;
  float passLaneWidth = 1.0f;
  float passLeadSeconds = 0.0f;
  float passStrengthMax = 0.0f;
  float passError = 0.0f;
  // Off the ball: with `keepPhaseWhenLoose` a loose ball stays the ball of
  // the team that last had it for the shape (its players keep going to their
  // attack spots, the others to their defence spots) instead of everybody
  // standing still until somebody has it.
  bool keepPhaseWhenLoose = false;
  // Receiving: with `meetThePass` a mate a pass is played to goes to where
  // the ball will pass nearest him rather than after the ball; and a ball
  // that comes within `receiveReach` of him, low enough, is his (0: only a
  // touch of his pick-up volume takes it: a pass that went by a metre from
  // a receiver still running on rolled away).
  bool meetThePass = false;
  float receiveReach = 0.0f;
  // Pressing: the presser sprints beyond `pressSprintDistance` of the ball
  // and looks where the ball is every `pressReaction` seconds (0: every frame).
  float pressSprintDistance = 5.0f;
  float pressReaction = 0.0f;
  // `pressTackles` lets him slide in and grab (off: he only closes the
  // carrier down); with `pressStandOff` he stays that far from an opposing
  // carrier's ball rather than running into it (0: he runs at it).
  bool pressTackles = true;
  float pressStandOff = 0.0f;
  // `touchTackles` off: running into an opponent's ball he does not take it
  // (a loose ball he still does); with `letFastBallsBy` he lets a loose ball
  // go by that moves faster than so many metres a second (0: he takes any).
  bool touchTackles = true;
  float letFastBallsBy = 0.0f;

  static constexpr const char* kTypeName = "AIRules";
  static void Reflect(engine::TypeBuilder<AIRules>& b);
};

}  // namespace football
