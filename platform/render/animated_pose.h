#pragma once
// The pose of a figure from the animator and biped IK of its object (or the
// nearest parent that has them): each layer's state, the "Speed" parameter,
// and the look and hand targets with their weights.
#include "platform/render/figure_pose.h"

namespace engine {

class GameObject;

// False when the object has no animator playing a controller.
bool ReadAnimatedPose(const GameObject& object, FigurePoseInput& out);

}  // namespace engine
