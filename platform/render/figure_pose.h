#pragma once
// What poses an articulated figure each frame: the animation state of the
// layers that move a body (0 the whole body, 1 tackles and hand attacks, 2
// stumbles, 4 holds), a speed, where the head looks and where the hands reach.
//
// The drawer asks the installed pose reader for each figure; without one (or
// when it declines) it reads the object's animator and biped IK, and without
// those the figure runs from its object's own motion.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace engine {

class GameObject;

struct FigureLayerState {
  std::string name;      // short name ("Trip"), or the full path when there is no other
  std::string fullPath;  // "Trip.Lay", "Locomotion.TurnOnSpot"
  float normalizedTime = 0.0f;  // loops count up past 1
  bool active = false;
  bool mirrored = false;  // played on the other side (a lunge with the left leg)

  // True when the state is `n`: by full path, by name, or by the last part
  // of a longer path ("Base.Trip.Lay" is "Trip.Lay").
  bool Is(std::string_view n) const;
  // True when the full path starts with `prefix` ("Locomotion.").
  bool StartsWith(std::string_view prefix) const;
  bool Contains(std::string_view part) const;
};

struct FigureReach {
  Vec3 target{0.0f};  // world position
  float weight = 0.0f;
};

struct FigurePoseInput {
  static constexpr int kLayers = 5;
  std::array<FigureLayerState, kLayers> layers;  // indices 0, 1, 2 and 4 are read
  float speed = 0.0f;                            // 1 a run, more a sprint
  FigureReach look;                              // head turned toward the target
  FigureReach leftHand;
  FigureReach rightHand;
};

// Fills the pose of the figure drawn for `object` (the object of the figure's
// renderer); returns false to let the figure pose itself from its motion.
using FigurePoseReader = std::function<bool(const GameObject& object, FigurePoseInput& out)>;

// Installs the reader every figure asks (one per process; empty removes it).
void SetFigurePoseReader(FigurePoseReader reader);
const FigurePoseReader& GetFigurePoseReader();

}  // namespace engine
