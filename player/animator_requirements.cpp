/*
 * Hands two fixed tables, parameters with their types and states with their layers, to the
 * animator requirement registry under one owner name. The names repeat the strings
 * ControllerLocomotion hashes in Start and asks for in LayerHas, so a rename has to be made in
 * both places.
 */
#include "player/animator_requirements.h"

#include "platform/animation/animator_requirements.h"

namespace football {

void RegisterPlayerAnimatorRequirements() {
  using engine::AnimatorRequirements;
  using Kind = engine::AnimatorControllerParameterType;
  // The player controller's locomotion writes these and queries these states.
  const char* owner = "PlayerController";
  // The kind follows the call that writes the value in DoAnimator: SetFloat for Speed, SetBool for
  // Strafe.
  const struct {
    const char* name;
    Kind kind;
  } parameters[] = {
      {"Speed", Kind::Float},       {"AngularSpeed", Kind::Float}, {"Direction", Kind::Float},
      {"OnGround", Kind::Bool},     {"Jump", Kind::Float},         {"JumpLeg", Kind::Float},
      {"LongKick", Kind::Trigger},  {"ShortPass", Kind::Trigger},  {"ActionOne", Kind::Trigger},
      {"ActionTwo", Kind::Trigger}, {"Entry", Kind::Trigger},      {"Stumble", Kind::Trigger},
      {"Trip", Kind::Bool},         {"HoldTug", Kind::Bool},       {"Strafe", Kind::Bool},
      {"Locomotion", Kind::Bool},   {"OwnerBall", Kind::Bool},
  };
  for (const auto& p : parameters) AnimatorRequirements::RequireParameter(owner, p.name, p.kind);

  // A path includes its parent, as in Trip.Lay, and the layer must be the one LayerHas asks:
  // HoldTug on 4.
  const struct {
    int layer;
    const char* path;
  } states[] = {
      {0, "Idle"},
      {0, "WalkRun"},
      {0, "Airborne"},
      {0, "LongKick"},
      {0, "ShortPass"},
      {0, "Track"},
      {0, "Trip.Trip"},
      {0, "Trip.Lay"},
      {0, "Trip.Stand"},
      {0, "Locomotion.TurnOnSpot"},
      {0, "Locomotion.PlantNTurnLeft"},
      {0, "Locomotion.PlantNTurnRight"},
      {1, "Entry"},
      {1, "HandAttack"},
      {2, "Stumble"},
      {4, "HoldTug"},
  };
  for (const auto& s : states) AnimatorRequirements::RequireState(owner, s.layer, s.path);
}

}  // namespace football
