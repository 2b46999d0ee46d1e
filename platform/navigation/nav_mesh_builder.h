#pragma once
// Turns walkable rectangles into a Detour navigation mesh with Recast
// (voxelize, erode by the agent radius, partition, polygonize).
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/nav_build_settings.h"
#include "platform/navigation/walkable_quad.h"

class dtNavMesh;

namespace engine {

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Area ids are stored on the mesh polygons and their flag bit (1 << area) is
// what query filters test.
NavMeshPtr BuildNavMesh(const std::vector<WalkableQuad>& quads, const NavBuildSettings& settings, std::string& error);

}  // namespace engine
