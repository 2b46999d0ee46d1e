#pragma once
// How far an agent's path corridor leads from a position to its end, along
// Detour's straight path (the corners pulled tight), with a short way for the
// common corridor of one polygon holding both ends.
class dtNavMesh;
class dtNavMeshQuery;
class dtPathCorridor;

namespace engine {

// The straight path's length: the same float, to the bit, as
// StraightPathLength's.
float CorridorLength(const dtNavMeshQuery& query, const dtNavMesh& mesh, const float* pos,
                     const dtPathCorridor& corridor);

// Detour's way alone: the corners findStraightPath finds, added up from `pos`
// (and on to the end when the corners stop short of it).
float StraightPathLength(const dtNavMeshQuery& query, const float* pos, const dtPathCorridor& corridor);

}  // namespace engine
