/*
 * Passes an agent's requests on to the scene's NavigationWorld, which owns the crowd and writes
 * paths, velocities and positions back into the agent's private fields. The path getters answer
 * from those stored results without a new search. Enabling registers the agent with the world and
 * disabling takes it out again.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include "platform/assets/reflect.h"
#include "platform/core/gameobject.h"
#include "platform/core/scene.h"
#include "platform/navigation/navigation_world.h"

namespace engine {

NavigationWorld* NavMeshAgent::world() const {
  // Null without an object or a scene; the callers below then return false or do nothing.
  return gameObject() && gameObject()->scene() ? scene().system<NavigationWorld>() : nullptr;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  NavigationWorld* w = world();
  return w && isActiveAndEnabled() && w->SetDestination(*this, target);
}

Vec3 NavMeshAgent::destination() const { return hasPath_ ? destination_ : nextPosition(); }

float NavMeshAgent::remainingDistance() const { return hasPath_ ? remaining_ : 0.0f; }

void NavMeshAgent::setVelocity(const Vec3& v) {
  // Held until the next navigation step, which applies its x and z, keeps it as the current
  // velocity and clears the flag; an agent off the mesh just loses it.
  setVelocity_ = v;
  velocitySet_ = true;
}

bool NavMeshAgent::isOnNavMesh() const { return slot_ >= 0 && isActiveAndEnabled(); }

Vec3 NavMeshAgent::nextPosition() const { return isOnNavMesh() ? position_ : transform().position(); }

bool NavMeshAgent::Warp(const Vec3& position) {
  NavigationWorld* w = world();
  return w && w->Warp(*this, position);
}

void NavMeshAgent::ResetPath() {
  if (NavigationWorld* w = world()) w->ResetPath(*this);
}

void NavMeshAgent::OnEnable() {
  if (NavigationWorld* w = world()) w->AddAgent(this);
}

void NavMeshAgent::OnDisable() {
  // The world also drops the path, so an agent enabled again starts without a destination.
  if (NavigationWorld* w = world()) w->RemoveAgent(this);
}

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& b) {
  // Sizes and rates a person on a pitch has: the crowd's neighbour queries
  // reach twelve radii, so a radius of a stadium would search forever.
  b.FieldWithin("speed", &NavMeshAgent::speed, 0.0f, kMaxSpeed)
      .FieldWithin("angularSpeed", &NavMeshAgent::angularSpeed, 0.0f, kMaxAngularSpeed)
      .FieldWithin("acceleration", &NavMeshAgent::acceleration, 0.0f, kMaxAcceleration)
      .FieldWithin("stoppingDistance", &NavMeshAgent::stoppingDistance, 0.0f, kMaxStoppingDistance)
      .FieldWithin("radius", &NavMeshAgent::radius, 0.0f, kMaxRadius)
      .FieldWithin("height", &NavMeshAgent::height, 0.0f, kMaxHeight)
      .Field("autoBraking", &NavMeshAgent::autoBraking)
      .Field("updatePosition", &NavMeshAgent::updatePosition)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("obstacleAvoidance", &NavMeshAgent::obstacleAvoidance);
}

}  // namespace engine
