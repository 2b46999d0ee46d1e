/*
 * Passes position queries on to the navigation world of the engine's current scene.
 */
#include "platform/navigation/nav_mesh.h"

#include "platform/core/engine.h"
#include "platform/navigation/navigation_world.h"

namespace engine {

bool NavMesh::SamplePosition(const Vec3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
  Engine* engine = Engine::Current();
  NavigationWorld* world = engine && engine->scene() ? engine->scene()->system<NavigationWorld>() : nullptr;
  if (!world) {
    // The world's own query starts from the same values, so a miss looks alike to the caller
    // either way.
    hit = NavMeshHit{};
    hit.position = sourcePosition;
    return false;
  }
  return world->SamplePosition(sourcePosition, maxDistance, areaMask, hit);
}

}  // namespace engine
