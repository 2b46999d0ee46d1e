#pragma once
// A scene: owns its objects in file order, runs their hooks phase by phase,
// finds objects and components, instantiates templates and destroys objects
// at the end of the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/change_counts.h"
#include "platform/core/gameobject.h"
#include "platform/core/routine.h"

namespace engine {

class Engine;
class LoadContext;

// A per-scene facility (physics world, navigation, animation) with its own
// steps in the frame; each step does nothing unless overridden.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // Phase 3, after every FixedUpdate: step and deliver contacts.
  virtual void FixedStep(float /*dt*/) {}
  // Phase 5.
  virtual void NavigationStep(float /*dt*/) {}
  // Phase 6.
  virtual void AnimationStep(float /*dt*/) {}
  // When the scene is made current, before any of its objects wakes (the
  // previous scene is gone by then).
  virtual void SceneActivating() {}
  // When the scene has finished loading (every object exists and woke).
  virtual void SceneLoaded() {}
  // The key of this facility's section in scene files ("physics", ...), and
  // reading it; errors go to the context.
  virtual const char* ConfigKey() const { return nullptr; }
  virtual void Configure(const nlohmann::json& /*section*/, LoadContext& /*ctx*/) {}
};

class Scene {
 public:
  Scene(Engine* engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // The file's sections besides its objects (layers, each facility's), as
  // JSON text, for writing the scene back.
  const std::string& fileSections() const { return fileSections_; }
  void setFileSections(std::string json) { fileSections_ = std::move(json); }
  Engine* engine() const { return engine_; }
  // Changes counted across the engine's scenes (a scene without an engine
  // counts its own): transforms moved, layers set, components enabled.
  ChangeCounts& changes() const { return *changes_; }

  // A new, active object. In a running scene its components wake as added.
  GameObject* CreateGameObject(const std::string& name, GameObject* parent = nullptr);
  const std::vector<GameObject*>& roots() const { return roots_; }
  // Root object by path ("Parent/Child"), or null.
  GameObject* Find(const std::string& path) const;
  // First object with that name anywhere, in scene order.
  GameObject* FindAnywhere(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;
  // Depth-first in scene order; inactive objects too when asked.
  void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = true) const;

  // Components of a type on active objects, in scene order. The list is
  // remembered per type until an object or component is created, destroyed,
  // activated, deactivated or re-parented.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    const std::vector<void*>& found =
        TypeList(TypeKey<T>(), includeInactive, [](Component* c) -> void* { return dynamic_cast<T*>(c); });
    std::vector<T*> out;
    out.reserve(found.size());
    for (void* p : found) out.push_back(static_cast<T*>(p));
    return out;
  }
  template <class T>
  T* FindObjectOfType() const {
    auto v = FindObjectsOfType<T>();
    return v.empty() ? nullptr : v.front();
  }

  // Makes a copy of a template file; null with an error logged when broken.
  GameObject* Instantiate(const std::string& templatePath, GameObject* parent = nullptr);
  GameObject* Instantiate(const std::string& templatePath, const Vec3& position, const Quat& rotation);

  // Destroyed at the end of the frame (children with their parent).
  void Destroy(GameObject* object);
  void Destroy(Component* component);

  template <class T>
  T* system() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  void AddSystem(std::unique_ptr<SceneSystem> s) { systems_.push_back(std::move(s)); }
  const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return systems_; }

  // ---- used by the frame loop --------------------------------------------
  // Wakes every active object after loading (Awake and OnEnable in order).
  void Activate();
  bool live() const { return live_; }
  // Components added now wake at once (a running scene, not inside a build).
  bool waking() const { return live_ && building_ == 0; }
  // While one lives, objects made in this scene wait for WakeTree: a loader
  // reads every field before anything wakes.
  class BuildGuard {
   public:
    explicit BuildGuard(Scene& s) : s_(s) { ++s_.building_; }
    ~BuildGuard() { --s_.building_; }
    BuildGuard(const BuildGuard&) = delete;
    BuildGuard& operator=(const BuildGuard&) = delete;

   private:
    Scene& s_;
  };
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunRoutines();
  void RunLateUpdate();
  void ProcessDestroyed();

  // ---- used by objects and components ------------------------------------
  // Objects or components came, went, moved in the hierarchy or changed
  // activation: remembered type lists are stale.
  void StructureChanged() { ++structureVersion_; }
  std::uint64_t structureVersion() const { return structureVersion_; }
  void RegisterComponent(Component* c);
  void StartRoutine(Component* owner, Routine r);
  void StopRoutines(Component* owner);
  // Object created by a loader: not yet woken.
  GameObject* NewObject(const std::string& name, GameObject* parent);
  // Keeps the root list in step with parenting.
  void UpdateRoot(GameObject* g);
  // Wakes the components of a freshly built tree (a template instance).
  void WakeTree(GameObject* root);
  // Removes an object and its children at once (loaders undoing a failed build).
  void DestroyImmediate(GameObject* g) { DestroyNow(g); }
  // Hands the tree of `root` (made a root first) to `target` with its pending
  // starts, routines and queued destruction; it runs there from now on. Only
  // for objects without physics, navigation or animation, which belong to
  // this scene's facilities.
  void MoveTree(GameObject* root, Scene& target);

 private:
  friend class GameObject;
  const std::vector<Component*>& Ordered();
  template <class Hook>
  void RunPhase(int phase, Hook hook);
  // Components for which `cast` answers non-null, as FindObjectsOfType lists them.
  const std::vector<void*>& TypeList(const void* key, bool includeInactive, void* (*cast)(Component*)) const;
  void WakeComponent(Component* c);
  static bool StartIfEnabled(Component& c);
  void DestroyNow(GameObject* g);
  void CollectPending(std::vector<GameObject*>& out, GameObject* g);

  Engine* engine_;
  std::string name_;
  std::string fileSections_;
  bool live_ = false;
  int building_ = 0;
  bool tearingDown_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> ordered_;
  enum { kFixedUpdatePhase, kUpdatePhase, kLateUpdatePhase, kPhases };
  std::vector<Component*> phaseLists_[kPhases];
  // The copy a phase walks (components may come and go meanwhile), kept to
  // spare an allocation each frame; a phase run inside another copies anew.
  std::vector<Component*> phaseRuns_[kPhases];
  bool phaseRunning_[kPhases] = {};
  bool orderedDirty_ = true;
  long nextSequence_ = 0;
  std::vector<Ref<Component>> pendingStart_;  // woken since the last frame
  std::vector<Ref<Component>> waitingStart_;  // woken but not yet enabled, in order
  // What the waiting ones were last asked at: none was enabled then, and
  // none can be until a flag, an activation or the structure changes.
  std::uint64_t waitingAskedEnables_ = ~std::uint64_t{0};
  std::uint64_t waitingAskedStructure_ = ~std::uint64_t{0};
  // Held as references: destroying a parent frees children queued after it.
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  struct RoutineEntry {
    Ref<Component> owner;
    Routine routine;
  };
  std::vector<RoutineEntry> routines_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  struct TypeListEntry {
    const void* key;
    bool includeInactive;
    std::uint64_t version;
    std::vector<void*> items;
  };
  std::uint64_t structureVersion_ = 0;
  mutable std::vector<TypeListEntry> typeLists_;
  ChangeCounts ownChanges_;
  ChangeCounts* changes_;
};

}  // namespace engine
