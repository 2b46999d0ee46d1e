#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/ik/register_ik.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_world.h"
#include "platform/register.h"

namespace engine {

void RegisterNavigationTypes() {
  TypeRegistry::Get().RegisterComponent<NavMeshSurface>("NavMeshSurface");
  TypeRegistry::Get().RegisterComponent<NavMeshAgent>("NavMeshAgent");
  TypeRegistry::Get().RegisterComponent<NavMeshObstacle>("NavMeshObstacle");
  // The biped rig has no scene facility of its own; its type registers here.
  RegisterIkTypes();
}

void InstallNavigation(Engine& engine) {
  engine.AddSceneSystemFactory([](Scene& scene) { return std::make_unique<NavigationWorld>(scene); });
}

}  // namespace engine
