#pragma once
// Moving an agent's path corridor to a new position, as
// dtPathCorridor::movePosition does, with a short way for the common move
// that stays inside the corridor's first polygon on flat ground.
class dtNavMesh;
class dtNavMeshQuery;
class dtPathCorridor;
class dtQueryFilter;

namespace engine {

// dtPathCorridor::movePosition(target): the same position, path and target
// to the bit.
void MoveCorridor(dtPathCorridor& corridor, const float* target, const dtNavMesh& mesh, dtNavMeshQuery& query,
                  const dtQueryFilter& filter);

// The short way alone: false, with the corridor untouched, when the move
// leaves the first polygon, that polygon is not flat, or the path passes it
// twice.
bool MoveWithinFirstPolygon(dtPathCorridor& corridor, const float* target, const dtNavMesh& mesh);

}  // namespace engine
