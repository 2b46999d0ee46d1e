/*
 * Registers the physics components under their type names and has the engine build one
 * PhysicsWorld for each scene it passes to the factory.
 */
#include "platform/assets/reflect.h"
#include "platform/core/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/register.h"

namespace engine {

// Later calls do nothing: the registrations sit in the initialiser of a static local, which C++
// runs once.
void RegisterPhysicsTypes() {
  // Once per process, by whichever thread comes first.
  static const bool done = [] {
    TypeRegistry& r = TypeRegistry::Get();
    r.RegisterComponent<Rigidbody>("Rigidbody");
    r.RegisterComponent<Collider>("Collider");
    r.RegisterComponent<CapsuleCollider>("CapsuleCollider");
    r.RegisterComponent<SphereCollider>("SphereCollider");
    r.RegisterComponent<BoxCollider>("BoxCollider");
    r.RegisterComponent<FixedJoint>("FixedJoint");
    return true;
  }();
  (void)done;
}

// The factory captures nothing, so it holds no reference to the engine.
void InstallPhysics(Engine& engine) {
  engine.AddSceneSystemFactory([](Scene& scene) { return std::make_unique<PhysicsWorld>(scene); });
}

}  // namespace engine
