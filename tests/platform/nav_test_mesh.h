#pragma once
// A navigation mesh built from walkable quads, with a Detour query over it,
// for the tests that hold our shortcuts against Detour's own answers.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/navigation/nav_mesh_builder.h"

namespace navtest {

inline engine::WalkableQuad Quad(const engine::Vec3& centre, const engine::Vec2& half,
                                 const engine::Quat& rotation = engine::math::kIdentity, bool carve = false) {
  engine::WalkableQuad q;
  q.centre = centre;
  q.halfSize = half;
  q.rotation = rotation;
  q.carve = carve;
  return q;
}

struct TestMesh {
  explicit TestMesh(const std::vector<engine::WalkableQuad>& quads) {
    std::string error;
    mesh = engine::BuildNavMesh(quads, engine::NavBuildSettings{}, error);
    EXPECT_TRUE(mesh) << error;
    query = dtAllocNavMeshQuery();
    EXPECT_TRUE(mesh && query && dtStatusSucceed(query->init(mesh.get(), 2048)));
  }
  ~TestMesh() { dtFreeNavMeshQuery(query); }
  TestMesh(const TestMesh&) = delete;
  TestMesh& operator=(const TestMesh&) = delete;
  bool ok() const { return mesh && query; }
  // The corners of the polygons and their edges' middles: points where
  // polygons meet, and ties between them.
  std::vector<engine::Vec3> Corners() const {
    std::vector<engine::Vec3> out;
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*mesh).getTile(0);
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& p = tile->polys[i];
      for (int k = 0; k < p.vertCount; ++k) {
        const float* a = &tile->verts[p.verts[k] * 3];
        const float* b = &tile->verts[p.verts[(k + 1) % p.vertCount] * 3];
        out.emplace_back(a[0], a[1], a[2]);
        out.emplace_back((a[0] + b[0]) * 0.5f, a[1], (a[2] + b[2]) * 0.5f);
      }
    }
    return out;
  }
  engine::NavMeshPtr mesh;
  dtNavMeshQuery* query = nullptr;
};

}  // namespace navtest
