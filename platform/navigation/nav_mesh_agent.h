#pragma once
// A navigation agent: finds paths on the scene's navigation mesh, steers
// around other agents and, with `updatePosition`, moves its object along the
// mesh each frame (frame phase 5).
//
// - Paths are found inside SetDestination, so a path is ready when it
//   returns; pathPending() is true only while the crowd re-plans a path on its
//   own (rare), and remainingDistance() is then the straight distance to the
//   destination. Within 5 cm of the end an agent has arrived: its remaining
//   distance is 0 (moving on its own it also settles exactly on the end).
// - desiredVelocity() is what the steering wants, worked out in each
//   navigation step (a new destination shows from the next step on): toward
//   the next corner, around other agents (with `obstacleAvoidance`), at most `speed` long, slowing so as
//   to stop at `stoppingDistance` with `autoBraking`, and zero once within it
//   or while `isStopped`. `angularSpeed` only limits how fast updateRotation
//   turns the object, never the steering.
// - A velocity set with setVelocity() replaces the steering's own for the
//   next navigation step (the agent still keeps to the mesh and out of other
//   agents); the agent keeps it as its current velocity afterwards.
// - With updatePosition the object follows the agent, and when something else
//   moves the object (physics, root motion, a teleport) the agent follows the
//   object at the next step, keeping its destination. Without it the agent
//   moves on its own and the object stays; switching it back on moves the
//   agent to the object.
#include <cstdint>

#include "platform/core/component.h"

namespace engine {

template <class T>
class TypeBuilder;
class NavigationWorld;

class NavMeshAgent : public Component {
 public:
  // What a file may give the agent's sizes and rates.
  static constexpr float kMaxSpeed = 100.0f;
  static constexpr float kMaxAngularSpeed = 36000.0f;
  static constexpr float kMaxAcceleration = 1000.0f;
  static constexpr float kMaxStoppingDistance = 100.0f;
  static constexpr float kMaxRadius = 5.0f;
  static constexpr float kMaxHeight = 10.0f;

  float speed = 3.5f;           // top speed, m/s
  float angularSpeed = 120.0f;  // turn rate of updateRotation, degrees/s
  float acceleration = 8.0f;    // m/s², for the agent's own movement
  float stoppingDistance = 0.0f;
  float radius = 0.35f;
  float height = 1.8f;
  bool autoBraking = true;  // slow down toward the end of the path
  bool updatePosition = true;
  bool updateRotation = true;
  bool isStopped = false;  // keep the path but stand still
  // Steer around other agents. Agents whose bodies collide anyway (and who
  // mean to come close) can leave it off: two agents pressed together find
  // no velocity that avoids the other and stand still for good.
  bool obstacleAvoidance = true;

  // Plans a path to the point of the mesh nearest `target`; false when the
  // agent is not on the mesh or nothing of the mesh is near the target (the
  // previous path then stays).
  bool SetDestination(const Vec3& target);
  // The end of the path (on the mesh); the agent's position without a path.
  Vec3 destination() const;
  // Along the path to its end; 0 without a path.
  float remainingDistance() const;
  bool pathPending() const { return pathPending_; }
  bool hasPath() const { return hasPath_; }
  Vec3 desiredVelocity() const { return desiredVelocity_; }
  Vec3 velocity() const { return velocitySet_ ? setVelocity_ : velocity_; }
  void setVelocity(const Vec3& v);
  // Enabled and placed on the mesh.
  bool isOnNavMesh() const;
  // Where the agent is (its object's position when it is not on the mesh).
  Vec3 nextPosition() const;
  // Moves the agent (and with updatePosition its object) to the nearest point
  // of the mesh and drops its path; false when no mesh is near.
  bool Warp(const Vec3& position);
  void ResetPath();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<NavMeshAgent>& b);

 private:
  friend class NavigationWorld;
  NavigationWorld* world() const;

  // Kept by the navigation world.
  int slot_ = -1;  // crowd slot, -1 while not on the mesh
  bool hasPath_ = false;
  bool pathPending_ = false;
  bool halted_ = false;  // standing within the stopping distance or stopped
  Vec3 destination_{0.0f};
  Vec3 desiredVelocity_{0.0f};
  Vec3 velocity_{0.0f};
  bool velocitySet_ = false;
  Vec3 setVelocity_{0.0f};
  Vec3 position_{0.0f};
  float remaining_ = 0.0f;
  std::uint64_t syncedVersion_ = 0;
  bool followedObject_ = false;  // updatePosition as the last step saw it
  // The last destination asked for and the mesh point it came to: asked
  // again (computer players ask every frame), it needs no search.
  Vec3 askedTarget_{0.0f};
  Vec3 askedEnd_{0.0f};
  std::uint64_t askedRef_ = 0;   // its polygon
  bool askedOver_ = false;       // found right under the target (NearestPoly::over)
  std::uint64_t askedMesh_ = 0;  // the mesh it was found on; 0 for none
};

}  // namespace engine
