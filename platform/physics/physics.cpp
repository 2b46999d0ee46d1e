#include "platform/physics/physics.h"

#include <cmath>

#include <string>

#include "platform/core/log.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace physics_detail {
std::uint32_t g_layerIgnore[Layers::kMax] = {};
}  // namespace physics_detail

using physics_detail::g_layerIgnore;

Vec3 Physics::gravity() {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->gravity() : DefaultGravity();
}

void Physics::setGravity(const Vec3& g) {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->setGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= Layers::kMax || b < 0 || b >= Layers::kMax) {
    log::Error("IgnoreLayerCollision: layers are numbered 0 to 31 (got " + std::to_string(a) + " and " +
               std::to_string(b) + ")");
    return;
  }
  if (ignore) {
    g_layerIgnore[a] |= 1u << b;
    g_layerIgnore[b] |= 1u << a;
  } else {
    g_layerIgnore[a] &= ~(1u << b);
    g_layerIgnore[b] &= ~(1u << a);
  }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (a < 0 || a >= Layers::kMax || b < 0 || b >= Layers::kMax) return false;
  return (g_layerIgnore[a] & (1u << b)) != 0;
}

void Physics::ResetLayerCollisions() {
  for (auto& m : g_layerIgnore) m = 0;
}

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
std::vector<Physics::BoxCastRecord>* g_boxCastLog = nullptr;
}  // namespace

void Physics::SetBoxCastLog(std::vector<BoxCastRecord>* log) { g_boxCastLog = log; }

bool Physics::BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                      const Quat& orientation, float maxDistance, std::uint32_t layerMask) {
  PhysicsWorld* w = PhysicsWorld::Current();
  const bool found = w && w->impl().BoxCast(center, halfExtents, direction, hit, orientation, maxDistance, layerMask);
  if (g_boxCastLog && g_boxCastLog->size() < 4096) {
    const float swept = found ? hit.distance : (std::isfinite(maxDistance) ? maxDistance : 100.0f);
    g_boxCastLog->push_back({center, halfExtents, orientation, direction, swept, found});
  }
  return found;
}

}  // namespace engine
