#pragma once
// How the navigation mesh of a scene is built, read from the scene file's
// "navigation" section: {"cellSize": 0.25, "agentRadius": 0.35, ...}.
#include "platform/assets/reflect.h"

namespace engine {

struct NavBuildSettings {
  static constexpr const char* kTypeName = "navigation settings";

  // Voxel size on the ground and vertically; smaller is more exact and slower.
  float cellSize = 0.25f;
  float cellHeight = 0.1f;
  // The walkable area keeps this far from its edges, so agent bodies stay on it.
  float agentRadius = 0.35f;
  float agentHeight = 1.8f;
  // Steps agents may climb.
  float agentClimb = 0.4f;
  // Agents the scene's crowd holds at once.
  int maxAgents = 64;

  static void Reflect(TypeBuilder<NavBuildSettings>& b);
};

}  // namespace engine
