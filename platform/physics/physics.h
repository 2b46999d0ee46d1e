#pragma once
// World-wide physics: gravity, the layer collision matrix and the queries of
// the current scene's world.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

// The first thing a query met.
struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};      // surface normal of what was hit, facing the query
  float distance = 0.0f;  // along the direction, from the start
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;    // the body the collider belongs to, or null
  GameObject* gameObject = nullptr;  // the body's object, else the collider's
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Gravity of the current scene's world (the default (0, -9.81, 0) without one).
  static Vec3 gravity();
  static void setGravity(const Vec3& g);
  static Vec3 DefaultGravity() { return {0.0f, -9.81f, 0.0f}; }

  // No contacts and no trigger entries between colliders on layers a and b
  // while ignored. Takes effect at the next step; a pair that still overlaps
  // when restored enters anew. One matrix for the whole program, set back to
  // the scene file's "ignore" pairs whenever a scene is made current.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  // Clears the whole matrix (everything collides).
  static void ResetLayerCollisions();

  // Queries see the bodies and colliders where the last step left them (and
  // what was added, removed or reshaped since): poses the scene sets between
  // steps are taken in at the next step, or now by this.
  static void SyncTransforms();

  // The first solid collider along the ray on a layer of `layerMask`;
  // colliders containing `origin` are passed through. Triggers are ignored.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      std::uint32_t layerMask = Layers::kAll);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      std::uint32_t layerMask = Layers::kAll);
  // Sweeps a box (half extents, orientation) from `center` along `direction`;
  // colliders the box overlaps at its start are passed through.
  static bool BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                      const Quat& orientation = math::kIdentity, float maxDistance = kInfinity,
                      std::uint32_t layerMask = Layers::kAll);

  // A box cast as it was asked, for debug views.
  struct BoxCastRecord {
    Vec3 center{0.0f};
    Vec3 halfExtents{0.0f};
    Quat orientation = math::kIdentity;
    Vec3 direction{0.0f};
    float distance = 0.0f;  // how far it swept (to the hit when it hit)
    bool hit = false;
  };
  // While set, every box cast is added to `log` (null stops it).
  static void SetBoxCastLog(std::vector<BoxCastRecord>* log);
};

}  // namespace engine
