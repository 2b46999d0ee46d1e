/*
 * Keeps a flat list that owns the objects and a separate list of root pointers, from which walks
 * and lookups descend through the transforms. Components become live in steps: Activate or
 * WakeTree wakes them, RunStarts starts those that are enabled, and the update phases call only
 * started ones, so starts have to run before a phase can reach a new component. Execution order
 * and per-type lists are cached; the first is rebuilt after orderedDirty_ is set, the second when
 * structureVersion_ has moved on. Destroy only queues, and ProcessDestroyed later empties the
 * queues.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <iterator>

#include "platform/assets/reflect.h"
#include "platform/assets/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {

// changes_ points either at the engine's counts or at this scene's own, so it is never null and
// RunStarts can read it unchecked.
Scene::Scene(Engine* engine, std::string name)
    : engine_(engine), name_(std::move(name)), changes_(engine ? &engine->changes() : &ownChanges_) {}

Scene::~Scene() {
  // Raised before the hooks run: from here on StartRoutine drops new routines and UpdateRoot adds
  // no roots.
  tearingDown_ = true;
  // Every object hears OnDisable and OnDestroy while all of them still exist.
  ForEachObject([](GameObject& g) {
    for (auto& c : g.components()) {
      c->destroyQueued_ = true;
      c->SyncEnabledState();
    }
  });
  ForEachObject([](GameObject& g) {
    for (auto& c : g.components())
      if (c->awake_) c->OnDestroy();
  });
  // Dropping the routines destroys their coroutine frames, and with them the locals of each body,
  // so this happens while the components those locals may refer to still exist.
  routines_.clear();
  for (auto& g : objects_) {
    for (auto& c : g->components_) c->MarkDestroyed();
    g->ComponentsChanged();
    g->MarkObjectDestroyed();
  }
  StructureChanged();
  objects_.clear();
  // The facilities go after the objects, so they still exist while component destructors run.
  systems_.clear();
}

GameObject* Scene::NewObject(const std::string& name, GameObject* parent) {
  StructureChanged();
  // Each object is allocated on its own, so pointers to it stay valid when objects_ grows or is
  // reordered.
  objects_.push_back(std::make_unique<GameObject>(this, name));
  GameObject* g = objects_.back().get();
  if (parent)
    g->transform().SetParent(&parent->transform(), false);
  else
    roots_.push_back(g);
  return g;
}

// Can be called repeatedly: an object is listed at most once. One that loses its parent goes to
// the end of roots_, and so last in scene order; a dead one is not listed again.
void Scene::UpdateRoot(GameObject* g) {
  StructureChanged();
  auto it = std::find(roots_.begin(), roots_.end(), g);
  if (g->parent()) {
    if (it != roots_.end()) roots_.erase(it);
  } else if (it == roots_.end() && g->alive() && !tearingDown_) {
    roots_.push_back(g);
  }
}

GameObject* Scene::CreateGameObject(const std::string& name, GameObject* parent) { return NewObject(name, parent); }

// Several roots may share a name: when the rest of the path fails under one, the next is tried.
// For "A/B/C" the first part is "A", then start = 2 and next = 3 give "B", and start = 4 with no
// further slash gives "C". Inactive roots match too.
GameObject* Scene::Find(const std::string& path) const {
  auto slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (GameObject* r : roots_) {
    if (r->name() != first) continue;
    if (slash == std::string::npos) return r;
    GameObject* cur = r;
    std::size_t start = slash + 1;
    while (cur) {
      auto next = path.find('/', start);
      Transform* t =
          cur->transform().Find(path.substr(start, next == std::string::npos ? std::string::npos : next - start));
      cur = t ? t->gameObject() : nullptr;
      if (next == std::string::npos) break;
      start = next + 1;
    }
    if (cur) return cur;
  }
  return nullptr;
}

GameObject* Scene::FindAnywhere(const std::string& name) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& g) {
    // The walk cannot be cut short, so the test of found keeps the first match while the remaining
    // objects are still visited.
    if (!found && g.name() == name) found = &g;
  });
  return found;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
  GameObject* found = nullptr;
  ForEachObject(
      [&](GameObject& g) {
        if (!found && g.tag() == tag) found = &g;
      },
      false);
  return found;
}

namespace {
// Visits a parent before its children. A dead object, or an inactive one when those are not
// wanted, hides its whole subtree.
void Walk(GameObject& g, const std::function<void(GameObject&)>& fn, bool includeInactive) {
  if (!g.alive()) return;
  if (!includeInactive && !g.activeSelf()) return;
  fn(g);
  // Copied after fn has run, so children that fn just added are visited and later changes to the
  // list do not disturb the loop. The copied pointers must stay valid, so fn may queue a Destroy
  // but must not free objects at once.
  std::vector<Transform*> kids = g.transform().children();
  for (Transform* t : kids) Walk(*t->gameObject(), fn, includeInactive);
}
}  // namespace

namespace {
// The walk of FindObjectsOfType: nothing changes the hierarchy meanwhile, so
// no copies of the child lists.
void CollectOfType(const GameObject& g, bool includeInactive, void* (*cast)(Component*), std::vector<void*>& out) {
  if (!g.alive()) return;
  if (!includeInactive && !g.activeSelf()) return;
  // cast has already converted the pointer to the wanted type before it becomes void*, which is
  // why FindObjectsOfType may turn it back with a static_cast even under multiple inheritance.
  for (const auto& c : g.components())
    if (c->alive())
      if (void* t = cast(c.get())) out.push_back(t);
  for (const Transform* t : g.transform().children()) CollectOfType(*t->gameObject(), includeInactive, cast, out);
}
}  // namespace

// The returned reference is good only until the next call, which may refill the entry or grow
// typeLists_; FindObjectsOfType copies it out at once. A list built at version 7 is reused until
// StructureChanged makes it 8.
const std::vector<void*>& Scene::TypeList(const void* key, bool includeInactive, void* (*cast)(Component*)) const {
  TypeListEntry* entry = nullptr;
  for (TypeListEntry& e : typeLists_)
    if (e.key == key && e.includeInactive == includeInactive) entry = &e;
  if (!entry) {
    // The highest possible version cannot match the current one in practice, so a new entry is
    // filled just below.
    typeLists_.push_back({key, includeInactive, ~std::uint64_t{0}, {}});
    entry = &typeLists_.back();
  }
  if (entry->version != structureVersion_) {
    entry->items.clear();
    for (const GameObject* r : roots_) CollectOfType(*r, includeInactive, cast, entry->items);
    entry->version = structureVersion_;
  }
  return entry->items;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
  std::vector<GameObject*> roots = roots_;
  for (GameObject* r : roots) Walk(*r, fn, includeInactive);
}

GameObject* Scene::Instantiate(const std::string& templatePath, GameObject* parent) {
  if (!engine_) {
    log::Error("cannot instantiate \"" + templatePath + "\": the scene has no engine");
    return nullptr;
  }
  try {
    // Only a LoadError becomes a logged null; any other exception passes on to the caller.
    return InstantiateTemplate(*this, engine_->assets(), templatePath, parent);
  } catch (const LoadError& e) {
    log::Error(e.what());
    return nullptr;
  }
}

GameObject* Scene::Instantiate(const std::string& templatePath, const Vec3& position, const Quat& rotation) {
  if (!engine_) return nullptr;
  try {
    return InstantiateTemplate(*this, engine_->assets(), templatePath, nullptr, &position, &rotation);
  } catch (const LoadError& e) {
    log::Error(e.what());
    return nullptr;
  }
}

void Scene::Destroy(GameObject* object) {
  // destroyQueued_ rises only when destruction really begins, so an object may sit in the queue
  // twice; ProcessDestroyed skips the second entry.
  if (!object || object->destroyQueued_) return;
  destroyObjects_.push_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyQueued_ || component->destroyPending_) return;
  // Stops a second request from queuing the component again. destroyQueued_ stays down until
  // ProcessDestroyed, and it is the only one of the two flags that RunPhase itself tests.
  component->destroyPending_ = true;
  if (GameObject* g = component->gameObject()) g->ComponentsChanged();
  destroyComponents_.push_back(component);
}

// The sequence number settles ties between equal execution orders: whichever was registered first
// runs first.
void Scene::RegisterComponent(Component* c) {
  c->sequence_ = nextSequence_++;
  orderedDirty_ = true;
}

// Sorts by execution order, then by sequence: order -10 with sequence 9 comes before order 0 with
// sequence 5. The phase lists are filled from the sorted list and so inherit its order.
const std::vector<Component*>& Scene::Ordered() {
  if (orderedDirty_) {
    ordered_.clear();
    for (auto& g : objects_)
      for (auto& c : g->components_)
        if (c->alive()) ordered_.push_back(c.get());
    std::stable_sort(ordered_.begin(), ordered_.end(), [](Component* a, Component* b) {
      int oa = a->executionOrder(), ob = b->executionOrder();
      return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
    });
    // The phases' lists hold only the components with the phase's hook.
    for (auto& list : phaseLists_) list.clear();
    for (Component* c : ordered_) {
      const ComponentType* t = c->type();
      // A component without type information goes into every phase list, since nothing tells which
      // hooks it has.
      if (!t || t->hasFixedUpdate) phaseLists_[kFixedUpdatePhase].push_back(c);
      if (!t || t->hasUpdate) phaseLists_[kUpdatePhase].push_back(c);
      if (!t || t->hasLateUpdate) phaseLists_[kLateUpdatePhase].push_back(c);
    }
    orderedDirty_ = false;
  }
  return ordered_;
}

void Scene::WakeComponent(Component* c) {
  if (c->awake_ || !c->alive()) return;
  // Set before Awake, so that a wake requested from inside the hook returns early instead of
  // running it twice.
  c->awake_ = true;
  c->Awake();
  c->SyncEnabledState();
  pendingStart_.push_back(c);
}

namespace {
void CollectActive(GameObject& g, std::vector<Component*>& out) {
  if (!g.activeInHierarchy()) return;
  for (auto& c : g.components()) out.push_back(c.get());
  for (Transform* t : g.transform().children()) CollectActive(*t->gameObject(), out);
}
}  // namespace

void Scene::WakeTree(GameObject* root) {
  // Before Activate there is nothing to do here: it will collect this tree along with the rest of
  // the scene.
  if (!live_) return;
  std::vector<Component*> comps;
  CollectActive(*root, comps);
  std::stable_sort(comps.begin(), comps.end(), [](Component* a, Component* b) {
    int oa = a->executionOrder(), ob = b->executionOrder();
    return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
  });
  for (Component* c : comps)
    if (c->gameObject()->activeInHierarchy()) WakeComponent(c);
}

void Scene::Activate() {
  for (auto& s : systems_) s->SceneActivating();
  // Set before the hooks, so that objects created inside an Awake wake as they are added; the list
  // collected below does not contain them.
  live_ = true;
  // Awake and OnEnable of every component on an active object, in execution order.
  std::vector<Component*> comps;
  for (GameObject* r : std::vector<GameObject*>(roots_)) CollectActive(*r, comps);
  std::stable_sort(comps.begin(), comps.end(), [](Component* a, Component* b) {
    int oa = a->executionOrder(), ob = b->executionOrder();
    return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
  });
  // Asked again for each component, because an earlier Awake may have deactivated its object since
  // the list was made.
  for (Component* c : comps)
    if (c->gameObject()->activeInHierarchy()) WakeComponent(c);
  for (auto& s : systems_) s->SceneLoaded();
}

namespace {
// Starts, in the list's order, each component that is enabled by the time it
// is reached (a Start may enable one further on); keeps the others, in
// order, to wait.
void StartOrKeep(std::vector<Ref<Component>>& list, bool (*start)(Component&)) {
  // Closes the gaps in place: with A and C disabled and B enabled, B starts, C moves to index 1
  // and the list shrinks to two. Entries whose component is gone are dropped too.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i].get();
    if (!c || start(*c)) continue;
    if (kept != i) list[kept] = std::move(list[i]);
    ++kept;
  }
  list.resize(kept);
}
}  // namespace

// True when the component is done with (started now or before, or gone);
// false while it waits to be enabled.
bool Scene::StartIfEnabled(Component& c) {
  if (c.started_) return true;
  if (!c.isActiveAndEnabled()) return false;
  c.started_ = true;
  c.Start();
  return true;
}

void Scene::RunStarts() {
  if (pendingStart_.empty() && waitingStart_.empty()) return;
  if (!pendingStart_.empty()) {
    // The components woken since the last frame join those still waiting to
    // be enabled (kept in order, so only the new ones are sorted).
    auto byOrder = [](const Ref<Component>& a, const Ref<Component>& b) {
      Component* ca = a.get();
      Component* cb = b.get();
      // References that are gone sort behind all live ones and count as equal to each other, which
      // keeps this a valid ordering for the sort.
      if (!ca || !cb) return ca != nullptr && cb == nullptr;
      int oa = ca->executionOrder(), ob = cb->executionOrder();
      return oa != ob ? oa < ob : ca->sequence_ < cb->sequence_;
    };
    std::vector<Ref<Component>> fresh = std::move(pendingStart_);
    // Leaves the moved-from list certainly empty. Components woken by a Start below collect here
    // and are handled by the next call.
    pendingStart_.clear();
    std::stable_sort(fresh.begin(), fresh.end(), byOrder);
    // The merge needs sorted input, and a dead reference in the middle would break that, since
    // byOrder places it last.
    std::erase_if(waitingStart_, [](const Ref<Component>& r) { return !r; });
    std::vector<Ref<Component>> merged;
    merged.reserve(fresh.size() + waitingStart_.size());
    // Waiting (order 0, sequence 3) and (5, 1) merged with a fresh (0, 7) give (0, 3), (0, 7), (5,
    // 1).
    std::merge(std::make_move_iterator(waitingStart_.begin()), std::make_move_iterator(waitingStart_.end()),
               std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()), std::back_inserter(merged),
               byOrder);
    waitingStart_ = std::move(merged);
  } else if (waitingAskedEnables_ == changes_->enables && waitingAskedStructure_ == structureVersion_) {
    return;
  }
  // Taken before the starts, which may enable others: those are asked next frame.
  waitingAskedEnables_ = changes_->enables;
  waitingAskedStructure_ = structureVersion_;
  StartOrKeep(waitingStart_, &Scene::StartIfEnabled);
}

// Walks a copy of the phase's list, so components added by a hook wait for a later run. Every
// condition is tested at the component's turn, because an earlier hook may have disabled or
// destroyed it.
template <class Hook>
void Scene::RunPhase(int phase, Hook hook) {
  Ordered();
  std::vector<Component*> nested;
  const bool outer = !phaseRunning_[phase];
  std::vector<Component*>& list = outer ? phaseRuns_[phase] : nested;
  list = phaseLists_[phase];
  phaseRunning_[phase] = true;
  for (Component* c : list)
    if (c->alive() && c->started_ && !c->destroyQueued_ && c->isActiveAndEnabled()) hook(*c);
  if (outer) phaseRunning_[phase] = false;
}

void Scene::RunFixedUpdate() {
  RunPhase(kFixedUpdatePhase, [](Component& c) { c.FixedUpdate(); });
}
void Scene::RunUpdate() {
  RunPhase(kUpdatePhase, [](Component& c) { c.Update(); });
}
void Scene::RunLateUpdate() {
  RunPhase(kLateUpdatePhase, [](Component& c) { c.LateUpdate(); });
}

void Scene::StartRoutine(Component* owner, Routine r) {
  // The body has already run to its first wait, so a routine that is done never waited and has
  // nothing left to resume.
  if (r.done() || tearingDown_) return;
  routines_.push_back({owner, std::move(r)});
}

// The entry only loses its owner here; the next RunRoutines drops it, and the coroutine's locals
// live until then.
void Scene::StopRoutines(Component* owner) {
  for (auto& e : routines_)
    if (e.owner.get() == owner) e.owner = nullptr;
}

void Scene::RunRoutines() {
  long frame = Time::frameCount();
  double now = Time::timeAsDouble();
  // Resumed routines may start new ones: move the list aside first.
  std::vector<RoutineEntry> current = std::move(routines_);
  routines_.clear();
  std::vector<RoutineEntry> keep;
  for (auto& e : current) {
    Component* o = e.owner.get();
    // Deactivating the object ends its routines rather than pausing them. Disabling just the
    // component does not, as only the object's activity is asked.
    if (!o || !o->gameObject()->activeInHierarchy()) continue;
    if (e.routine.Ready(frame, now)) e.routine.Resume();
    if (!e.routine.done() && e.owner.get()) keep.push_back(std::move(e));
  }
  // Routines started during this pass line up behind the survivors and are first asked in the next
  // pass.
  for (auto& e : routines_) keep.push_back(std::move(e));
  routines_ = std::move(keep);
}

// Lists parents before their children and takes inactive objects as well.
void Scene::CollectPending(std::vector<GameObject*>& out, GameObject* g) {
  out.push_back(g);
  for (Transform* t : g->transform().children()) CollectPending(out, t->gameObject());
}

void Scene::ProcessDestroyed() {
  // OnDisable and OnDestroy hooks may queue further destruction, so this repeats until both queues
  // stay empty. In each round components go before objects.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (const Ref<Component>& r : comps) {
      Component* c = r.get();
      if (!c || c->destroyQueued_) continue;
      c->destroyQueued_ = true;
      c->SyncEnabledState();
      if (c->awake_) c->OnDestroy();
      StopRoutines(c);
      c->MarkDestroyed();
      c->gameObject()->RemoveDestroyedComponents();
      orderedDirty_ = true;
      StructureChanged();
    }
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (const Ref<GameObject>& r : objs)
      if (GameObject* g = r.get(); g && !g->destroyQueued_) DestroyNow(g);
  }
}

void Scene::MoveTree(GameObject* root, Scene& target) {
  if (!root || root->scene_ != this || &target == this) return;
  if (root->parent()) root->transform().SetParent(nullptr, true);
  std::vector<GameObject*> tree;
  CollectPending(tree, root);
  // An empty reference belongs to no tree, so dead queue entries stay behind in the old scene.
  auto inTree = [&](const GameObject* g) { return std::find(tree.begin(), tree.end(), g) != tree.end(); };
  auto ownedByTree = [&](const Component* c) { return c && inTree(c->gameObject()); };

  for (GameObject* g : tree) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [g](const std::unique_ptr<GameObject>& o) { return o.get() == g; });
    // Only ownership changes hands; the object keeps its address, so the pointers in tree remain
    // valid. The emptied slot is erased next.
    target.objects_.push_back(std::move(*it));
    objects_.erase(it);
    g->scene_ = &target;
    // The object and its transform hold pointers to a scene's counters; left alone, they would go
    // on counting for the old scene.
    g->sceneVersion_ = &target.structureVersion_;
    g->transform_.counts_ = target.changes_;
    // New sequence numbers come from the target, so moved components run after those already there
    // with the same execution order.
    for (auto& c : g->components_) target.RegisterComponent(c.get());
  }
  StructureChanged();
  target.StructureChanged();
  roots_.erase(std::remove(roots_.begin(), roots_.end(), root), roots_.end());
  target.roots_.push_back(root);

  // Moves the matching entries over in their relative order and leaves the others where they were.
  auto moveRefs = [&](auto& from, auto& to, auto owned) {
    for (auto it = from.begin(); it != from.end();) {
      if (owned(*it)) {
        to.push_back(std::move(*it));
        it = from.erase(it);
      } else {
        ++it;
      }
    }
  };
  moveRefs(pendingStart_, target.pendingStart_, [&](const Ref<Component>& r) { return ownedByTree(r.get()); });
  // Those waiting to be enabled join the target's new ones, to be sorted in.
  moveRefs(waitingStart_, target.pendingStart_, [&](const Ref<Component>& r) { return ownedByTree(r.get()); });
  moveRefs(routines_, target.routines_, [&](const RoutineEntry& e) { return ownedByTree(e.owner.get()); });
  moveRefs(destroyComponents_, target.destroyComponents_,
           [&](const Ref<Component>& r) { return ownedByTree(r.get()); });
  moveRefs(destroyObjects_, target.destroyObjects_, [&](const Ref<GameObject>& r) { return r && inTree(r.get()); });
  // Both cached orders are out of date: the old scene's lists still name the moved components and
  // the target's lack them.
  orderedDirty_ = true;
  target.orderedDirty_ = true;
}

// Works in passes over the whole tree: every component is flagged and disabled before the first
// OnDestroy, and nothing is freed until all hooks have run, so hooks can still reach the rest of
// the tree.
void Scene::DestroyNow(GameObject* root) {
  std::vector<GameObject*> all;
  CollectPending(all, root);
  for (GameObject* g : all) {
    g->destroyQueued_ = true;
    // Counted for each object, so a type list remembered during one object's hooks is not reused
    // in the next one's.
    StructureChanged();
    for (auto& c : g->components_) {
      c->destroyQueued_ = true;
      c->SyncEnabledState();
    }
  }
  for (GameObject* g : all)
    for (auto& c : g->components_) {
      // A component that never woke gets no OnDestroy.
      if (c->awake_) c->OnDestroy();
      StopRoutines(c.get());
    }
  // Detached before it is freed, so that a surviving parent is not left with a pointer to a dead
  // child.
  if (root->parent()) root->transform().SetParent(nullptr, true);
  roots_.erase(std::remove(roots_.begin(), roots_.end(), root), roots_.end());
  for (GameObject* g : all) {
    for (auto& c : g->components_) c->MarkDestroyed();
    g->ComponentsChanged();
    g->MarkObjectDestroyed();
  }
  // Makes the remembered type lists stale before the memory goes, since they may still hold
  // pointers into this tree.
  StructureChanged();
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::unique_ptr<GameObject>& g) { return !g->alive(); }),
                 objects_.end());
  orderedDirty_ = true;
}

}  // namespace engine
