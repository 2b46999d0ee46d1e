#pragma once
// The engine's own rules for the checking mode, true of any scene: every
// number that places or moves something is finite, and no body sits inside
// another.
#include <memory>

#include "platform/core/invariants.h"

namespace engine {

// Kind "finite": each object's local position, rotation and scale, each
// body's velocities and each navigation agent's velocities and destination.
std::unique_ptr<InvariantCheck> MakeFiniteCheck();

// Kind "overlap": a solid collider of a body that contacts move found more
// than `depth` metres inside another solid collider at every physics step for
// `seconds` (kinematic bodies, triggers and joined pairs do not count; see
// PhysicsWorld::WatchOverlaps). Contacts push a pair that meets inside each
// other apart within a few steps; a ball wedged under a player's round foot
// squeezes out in about a quarter of a second, or is his once a take is
// allowed (half a second after the last); one that stays in is a fault.
std::unique_ptr<InvariantCheck> MakeOverlapCheck(float depth, float seconds);

// Both; the overlap at 5 cm for a second.
void AddEngineChecks(InvariantChecker& checker);

}  // namespace engine
