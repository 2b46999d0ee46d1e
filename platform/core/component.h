#pragma once
// A component: behaviour attached to a scene object, called by the frame loop
// through the hooks below (each does nothing unless overridden).
#include <cstdint>
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct ComponentType;

// What a collision tells the objects that touched.
struct Collision {
  GameObject* gameObject = nullptr;  // the other object (owner of the other body)
  Collider* collider = nullptr;      // the other collider
  Vec3 point{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec3 relativeVelocity{0.0f};
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  inline Transform& transform() const;  // defined with GameObject
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  // Made by a scene file's load (not added at run time): saving the scene writes it.
  bool fromSceneFile() const { return fromSceneFile_; }
  void markFromSceneFile() { fromSceneFile_ = true; }
  // Counted in the scene's change counts (enables): with the structure
  // version they tell that no isActiveAndEnabled() answer changed.
  void setEnabled(bool enabled);
  // Enabled, and its object active with all its parents.
  inline bool isActiveAndEnabled() const;  // defined with GameObject

  template <class T>
  T* GetComponent() const;

  // Starts a routine owned by this component; it stops when the object is
  // deactivated or destroyed.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnAnimatorMove() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnDestroy() {}
  // Fields were changed from outside while the scene runs (the inspector):
  // bring up to date what was made from them.
  virtual void OnValidate() {}

  // True for components that take over root motion (OnAnimatorMove); the
  // animator then hands root motion to them instead of applying it.
  virtual bool HandlesAnimatorMove() const { return false; }

  // Registered type of this component (name, fields, order); null if unregistered.
  const ComponentType* type() const { return type_; }
  int executionOrder() const;
  long sequence() const { return sequence_; }
  bool started() const { return started_; }
  // Destroy() was called on it (or its object); it goes at the end of the frame.
  bool destroyPending() const { return destroyPending_; }
  bool awake() const { return awake_; }

 private:
  bool fromSceneFile_ = false;
  friend class GameObject;
  friend class Scene;
  void SyncEnabledState();

  GameObject* gameObject_ = nullptr;
  const ComponentType* type_ = nullptr;
  long sequence_ = 0;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool enableCalled_ = false;
  bool destroyQueued_ = false;
  bool destroyPending_ = false;
};

}  // namespace engine
