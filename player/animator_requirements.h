#pragma once
// The animation parameters and states that the player's code names, so that a
// player animator whose controller lacks one is refused when it loads.
namespace football {

void RegisterPlayerAnimatorRequirements();

}  // namespace football
