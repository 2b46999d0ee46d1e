#pragma once
// The inside of a physics world: the Bullet objects behind bodies, colliders
// and joints, and what keeps them in step with the scene. Only the physics
// sources include this header; nothing outside platform/physics sees Bullet.
//
// Layout in Bullet: a body is one btRigidBody shaped by its solid colliders
// (those on its object and on children up to the next body): a single one
// centred on the body is its shape as it is (Bullet sweeps only such bodies
// against tunnelling), several make a compound.
// Every other collider (static ones, and triggers, also those of bodies)
// stands alone as a btCollisionObject, so that triggers never push and are
// reported collider by collider. Changes made by the scene (enabling, shape
// fields, teleports, kinematic motion) are picked up by Sync() before every
// step; a query takes in structural changes at once, poses once a step.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/colliders.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {
class EngineLocals;
class Scene;
class GameObject;
}  // namespace engine

namespace engine::physics_detail {

// Points closer than this count as touching (a little slack, as engines keep).
constexpr float kTouchDistance = 0.01f;
// A kinematic body that jumps further than this in one step was teleported:
// it gets no velocity from the jump.
constexpr float kTeleportDistance = 1.0f;
// How far ahead of a moving box the broadphase keeps room, in its half sizes.
constexpr float kBroadphaseLookAhead = 1.0f;
// Queries without a limit stop here.
constexpr float kMaxQueryDistance = 1.0e5f;

// An engine's layer matrix: bit b of ignore[a] set = a and b ignore each other.
struct LayerMatrix {
  std::uint32_t ignore[Layers::kMax] = {};
};
// The matrix of the engine current on this thread, and that of a given engine's values.
LayerMatrix& CurrentLayerMatrix();
LayerMatrix& LayerMatrixIn(EngineLocals& locals);
inline bool LayersCollide(const LayerMatrix& m, int a, int b) {
  if (a < 0 || a >= Layers::kMax || b < 0 || b >= Layers::kMax) return true;
  return (m.ignore[a] & (1u << b)) == 0;
}
inline std::uint32_t LayerBit(int layer) { return layer >= 0 && layer < Layers::kMax ? 1u << layer : 0u; }

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) {
  Quat r;
  r.x = q.x();
  r.y = q.y();
  r.z = q.z();
  r.w = q.w();
  return r;
}
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

struct BodyRec;

// One Bullet collision object: a body, or a collider standing alone.
struct Unit {
  explicit Unit(bool body) : isBody(body) {}
  const bool isBody;
  std::uint32_t layers = 0;  // layers of the colliders it holds
};

// What a collider's Bullet shape was built from; a change rebuilds it.
struct ShapeSignature {
  ColliderShape kind = ColliderShape::Box;
  Vec3 size{0.0f};    // ScaledSize()
  Vec3 center{0.0f};  // centre offset, scaled, in the object's frame
  Vec3 relPos{0.0f};  // the object's pose in its body's frame (children only)
  Quat relRot{math::kIdentity};
};
bool SameSignature(const ShapeSignature& a, const ShapeSignature& b);

struct ColliderRec : Unit {
  ColliderRec() : Unit(false) {}
  Collider* collider = nullptr;
  long seq = 0;
  bool dead = false;

  // Placement: in its owner's compound (solid with an owner), else alone.
  bool placed = false;
  BodyRec* owner = nullptr;
  bool trigger = false;
  int childIndex = -1;
  bool standalone() const { return owner == nullptr || trigger; }
  // The collider's object and its parents up to the root, as placed; a
  // re-parenting shows as a difference.
  std::vector<const GameObject*> chain;

  // Shape, and its pose relative to the frame it is placed in (the owner's
  // object for compound children, its own object when alone).
  ShapeSignature sig;
  bool shapeDirty = true;
  std::uint64_t polledVersion = ~std::uint64_t{0};  // transform version its signature was checked at
  Vec3 signedScale{0.0f};                           // lossy scale its signature was last computed from
  std::unique_ptr<btConvexShape> shape;
  Vec3 builtSize{0.0f};  // capsule (radius, half cylinder, 0), sphere (radius), box half extents
  btTransform local = btTransform::getIdentity();
  btTransform inBody = btTransform::getIdentity();  // pose in its body's centre-of-mass frame
  float volume = 0.0f;
  float minExtent = 0.0f;

  // Standalone object.
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  std::uint64_t seenVersion = ~std::uint64_t{0};
};

struct BodyRec : Unit {
  BodyRec() : Unit(true) {}
  Rigidbody* rb = nullptr;
  long seq = 0;
  bool dead = false;

  std::unique_ptr<btCompoundShape> compound;  // several solids, or none
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRec*> solids;  // in compound child order
  bool inWorld = false;
  bool dirty = true;  // shape to rebuild; a dirty body is out of the world

  Vec3 com{0.0f};  // centre of mass in the object's (unscaled) frame
  // The same as a transform, built once per rebuild rather than at every sync.
  btTransform comOffset = btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0));
  btVector3 inertiaPerMass{0.1f, 0.1f, 0.1f};
  float minExtent = 0.0f;
  bool kinematic = false;  // as applied to Bullet
  std::uint64_t seenVersion = ~std::uint64_t{0};

  Vec3 pendingAcceleration{0.0f};  // Force and Acceleration modes, spent by the next step
  Vec3 pendingAngularAcceleration{0.0f};
  Vec3 stepVelocity{0.0f};  // velocity going into the last step (contact reports)
};

struct JointRec {
  FixedJoint* joint = nullptr;
  long seq = 0;
  bool dead = false;
  BodyRec* a = nullptr;  // this object's body
  BodyRec* b = nullptr;  // the connected body
  bool captured = false;
  long capturedA = -1, capturedB = -1;
  unsigned capturedConnection = 0;
  Vec3 anchorInB{0.0f};          // A's origin in B's frame when connected
  Quat relRot{math::kIdentity};  // A's rotation in B's frame when connected
  // Bullet's constraint for the step being solved (in the world only then).
  std::unique_ptr<btTypedConstraint> constraint;
  bool active() const { return !dead && a && b; }
};

// A pair of colliders touching after a step.
struct Touch {
  std::uint64_t keyA = 0, keyB = 0;  // keyA < keyB
  ColliderRec* a = nullptr;
  ColliderRec* b = nullptr;
  Vec3 pointOnA{0.0f};  // on a's surface
  Vec3 pointOnB{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};  // from b toward a
  float distance = 0.0f;
};

class WorldImpl {
 public:
  explicit WorldImpl(Scene& scene);
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  // ---- membership (from the components' OnEnable / OnDisable) ---------------
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddJoint(FixedJoint& j);
  void RemoveJoint(FixedJoint& j);

  // ---- run-time changes -----------------------------------------------------
  // Kinematic flag, mass, rotation lock, gravity use: applied at once.
  void ApplyBodyMode(BodyRec& rec);
  void ColliderShapeChanged(Collider& c);
  void ColliderTriggerChanged(Collider& c);
  void ColliderMaterialChanged(Collider& c);

  Vec3 gravity() const { return gravity_; }
  // The engine's layer matrix, which contacts and triggers respect at every step.
  LayerMatrix& layers() { return layers_; }
  void setGravity(const Vec3& g);

  // ---- stepping and queries -------------------------------------------------
  void Step(float dt);
  // Brings Bullet in step with the scene; `full` also polls scale, child
  // poses, layers and parenting (done before each step).
  void Sync(bool full);
  // What a query needs: the world's structure (colliders added, removed,
  // enabled, reshaped, layers set) taken in at once; the poses are those the
  // last step saw (taken in once a step, not at every query).
  void SyncForQuery();
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask);
  bool BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
               const Quat& orientation, float maxDistance, std::uint32_t layerMask);
  long steps() const { return steps_; }
  void WatchOverlaps(float depth) {
    depth = depth > 0.0f ? depth : 0.0f;
    if (depth == overlapDepth_) return;
    overlapDepth_ = depth;
    overlaps_.clear();
    overlapSince_.clear();
  }
  const std::vector<BodyOverlap>& overlaps() const { return overlaps_; }

  // ---- used by the Bullet callbacks -----------------------------------------
  static Unit* UnitOf(const btCollisionObject* o) { return static_cast<Unit*>(o->getUserPointer()); }
  static BodyRec* OwnerOf(Unit& u);
  static bool IsTrigger(const Unit& u);
  // The two objects may ever touch (fixed for their lifetime in Bullet).
  static bool StructurallyAllowed(Unit& a, Unit& b);
  // The two objects touch now (kinematic flags, joints, layer matrix).
  bool PairAllowed(Unit& a, Unit& b) const;
  // The collider behind child `index` of a unit (null for an empty body).
  static ColliderRec* ColliderAt(Unit& u, int index);
  // The unit's collider when it has exactly one, else null.
  static ColliderRec* OnlyCollider(Unit& u);
  static int LayerOf(const ColliderRec& c);
  // Key of a collider in the touch sets: changes when the collider leaves the
  // world, so that a touch then starts anew. Turning trigger or solid keeps
  // it: a pair that overlaps across the change goes on touching, unreported.
  static std::uint64_t TouchKey(const ColliderRec& c);
  // The object that hears about a collider's contacts when it is solid: its
  // body's object, or its own when static.
  static GameObject* BodyObject(const ColliderRec& c);
  // A trigger pair found touching by the dispatcher (no contact points).
  void NoteTriggerTouch(ColliderRec& a, ColliderRec& b);
  // World pose of a collider's shape.
  btTransform ShapeTransform(const ColliderRec& c) const;
  bool ContainsPoint(const ColliderRec& c, const Vec3& p) const;
  bool OverlapsShape(const ColliderRec& c, const btConvexShape& shape, const btTransform& pose) const;

 private:
  // Sync parts.
  bool UpToDate() const;
  void CollectGarbage();
  void PollColliders();
  void ResolvePlacements();
  void Rebuild();
  void ResolveJoints();
  void SyncPoses();
  void UpdateUnitLayers();

  BodyRec* FindOwner(const Collider& c) const;
  void Unplace(ColliderRec& c);
  void MarkBodyDirty(BodyRec& b);
  // The signature takes no pose: the collider stands alone or sits on its body's own object.
  static bool PoseFree(const ColliderRec& c);
  void ComputeSignature(ColliderRec& c, ShapeSignature& sig) const;
  void BuildShape(ColliderRec& c);
  void PlaceStandalone(ColliderRec& c);
  void RebuildBody(BodyRec& b);
  void AddBodyToWorld(BodyRec& b);
  void RemoveBodyFromWorld(BodyRec& b);
  void RemoveObjectFromWorld(ColliderRec& c);
  void ApplyMaterial(BodyRec& b);
  btTransform BodyTransformOf(const BodyRec& b) const;  // from the object's transform

  // Step parts.
  void PrepareBodies(float dt);
  void SolveJointVelocities(float dt);
  void AttachJoints();
  void DetachJoints();
  void WriteBack();
  void GatherTouches();
  void RecordOverlaps(float dt);
  void DeliverTouches();
  void DeliverEnter(const Touch& t);
  bool TouchStillValid(const Touch& t) const;

  Scene& scene_;
  // The layer matrix of the scene's engine (found once: every pair asks it).
  LayerMatrix& layers_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::vector<const btDbvtNode*> rayStack_;  // nodes still to visit, kept between rays
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<std::unique_ptr<BodyRec>> bodies_;
  std::vector<std::unique_ptr<ColliderRec>> colliders_;
  std::vector<std::unique_ptr<JointRec>> joints_;
  bool structureDirty_ = false;
  bool rebuildNeeded_ = false;
  bool garbage_ = false;
  bool delivering_ = false;
  // Transform and layer change counts at the end of the last sync: a query
  // that finds them and the flags above unchanged has nothing to bring in.
  std::uint64_t syncedTransforms_ = ~std::uint64_t{0};
  std::uint64_t syncedLayers_ = ~std::uint64_t{0};

  Vec3 gravity_;
  long steps_ = 0;
  std::vector<Touch> touches_;
  std::vector<Touch> triggerTouches_;  // found by this step's dispatch
  float overlapDepth_ = 0.0f;          // 0: not watched
  std::vector<BodyOverlap> overlaps_;
  // Pairs found that deep in the last step (touch keys), and the step each went that deep.
  std::vector<std::pair<std::pair<std::uint64_t, std::uint64_t>, long>> overlapSince_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> touching_;  // sorted keys of the last step
  btManifoldArray manifolds_;
  // Turns false when the world goes away (a contact handler may unload the scene).
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The contact filters (world_contacts.cpp): a dispatcher that asks the world
// which pairs touch, and a broadphase filter for pairs that never can.
std::unique_ptr<btCollisionDispatcher> MakeDispatcher(WorldImpl& world, btCollisionConfiguration* config);
std::unique_ptr<btOverlapFilterCallback> MakeOverlapFilter();
// Exact contacts of spheres and capsules with boxes (convex_box_contacts.cpp).
void RegisterConvexBoxContacts(btCollisionDispatcher& dispatcher);
// Whether two objects' shapes come within `slack` of each other, solved
// exactly for spheres, capsules and boxes (two boxes excepted); none for
// any other pair (trigger_touches.cpp).
std::optional<bool> ShapesWithin(const btCollisionObject& a, const btCollisionObject& b, btScalar slack);

}  // namespace engine::physics_detail
