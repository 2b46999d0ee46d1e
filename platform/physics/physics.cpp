/*
 * Forwards the static physics calls to the current scene's world, which is looked up afresh on
 * each call. Without a world, queries find nothing, setting gravity does nothing and reading it
 * gives the default. The layer matrix and the box cast log belong to the engine rather than to a
 * world, so they work without one.
 */
#include "platform/physics/physics.h"

#include <cmath>

#include <string>

#include "platform/core/engine_local.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace physics_detail {
namespace {
const EngineLocal<LayerMatrix> kLayerMatrix;
}  // namespace
LayerMatrix& CurrentLayerMatrix() { return kLayerMatrix.value(); }
LayerMatrix& LayerMatrixIn(EngineLocals& locals) { return kLayerMatrix.In(locals); }
}  // namespace physics_detail

Vec3 Physics::gravity() {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->gravity() : DefaultGravity();
}

void Physics::setGravity(const Vec3& g) {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->setGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Checked first because the layers serve as array indices and shift counts, and shifting by 32
  // or more is undefined.
  if (a < 0 || a >= Layers::kMax || b < 0 || b >= Layers::kMax) {
    log::Error("IgnoreLayerCollision: layers are numbered 0 to 31 (got " + std::to_string(a) + " and " +
               std::to_string(b) + ")");
    return;
  }
  std::uint32_t* m = physics_detail::CurrentLayerMatrix().ignore;
  if (ignore) {
    // Both rows are written to keep the matrix symmetric: layers 2 and 5 set bit 5 in row 2 and
    // bit 2 in row 5.
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  // Layers out of range read as not ignored, without an error.
  if (a < 0 || a >= Layers::kMax || b < 0 || b >= Layers::kMax) return false;
  // One row is enough, since both are always changed together.
  return (physics_detail::CurrentLayerMatrix().ignore[a] & (1u << b)) != 0;
}

void Physics::ResetLayerCollisions() { physics_detail::CurrentLayerMatrix() = {}; }

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->impl().Sync(false);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->impl().Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask);
}

namespace {
// Where the current engine's box casts are written down (an editor draws them), or null.
const EngineLocal<std::vector<Physics::BoxCastRecord>*> kBoxCastLog;
}  // namespace

// Only the pointer is kept, so the caller must set null before the vector goes away.
void Physics::SetBoxCastLog(std::vector<BoxCastRecord>* log) { kBoxCastLog = log; }

bool Physics::BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                      const Quat& orientation, float maxDistance, std::uint32_t layerMask) {
  PhysicsWorld* w = PhysicsWorld::Current();
  const bool found = w && w->impl().BoxCast(center, halfExtents, direction, hit, orientation, maxDistance, layerMask);
  // Casts made without a world are logged too, as misses. At 4096 entries recording pauses until
  // the log's owner empties it.
  if (std::vector<BoxCastRecord>* log = kBoxCastLog.value(); log && log->size() < 4096) {
    // The record needs a finite length: a miss with no limit is written as 100, a miss limited to
    // 5 as 5, and a hit at 2.5 as 2.5.
    const float swept = found ? hit.distance : (std::isfinite(maxDistance) ? maxDistance : 100.0f);
    log->push_back({center, halfExtents, orientation, direction, swept, found});
  }
  return found;
}

}  // namespace engine
