#include "platform/core/scene.h"

#include <algorithm>

#include "platform/assets/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {

Scene::Scene(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() {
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
  routines_.clear();
  for (auto& g : objects_) {
    for (auto& c : g->components_) c->MarkDestroyed();
    g->MarkObjectDestroyed();
  }
  objects_.clear();
  systems_.clear();
}

GameObject* Scene::NewObject(const std::string& name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(this, name));
  GameObject* g = objects_.back().get();
  if (parent)
    g->transform().SetParent(&parent->transform(), false);
  else
    roots_.push_back(g);
  return g;
}

void Scene::UpdateRoot(GameObject* g) {
  auto it = std::find(roots_.begin(), roots_.end(), g);
  if (g->parent()) {
    if (it != roots_.end()) roots_.erase(it);
  } else if (it == roots_.end() && g->alive() && !tearingDown_) {
    roots_.push_back(g);
  }
}

GameObject* Scene::CreateGameObject(const std::string& name, GameObject* parent) {
  return NewObject(name, parent);
}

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
      Transform* t = cur->transform().Find(path.substr(start, next == std::string::npos ? std::string::npos : next - start));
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
void Walk(GameObject& g, const std::function<void(GameObject&)>& fn, bool includeInactive) {
  if (!g.alive()) return;
  if (!includeInactive && !g.activeSelf()) return;
  fn(g);
  std::vector<Transform*> kids = g.transform().children();
  for (Transform* t : kids) Walk(*t->gameObject(), fn, includeInactive);
}
}  // namespace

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
  if (!object || object->destroyQueued_) return;
  destroyObjects_.push_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyQueued_ || component->destroyPending_) return;
  component->destroyPending_ = true;
  destroyComponents_.push_back(component);
}

void Scene::RegisterComponent(Component* c) {
  c->sequence_ = nextSequence_++;
  orderedDirty_ = true;
}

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
    orderedDirty_ = false;
  }
  return ordered_;
}

void Scene::WakeComponent(Component* c) {
  if (c->awake_ || !c->alive()) return;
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
  live_ = true;
  // Awake and OnEnable of every component on an active object, in execution order.
  std::vector<Component*> comps;
  for (GameObject* r : std::vector<GameObject*>(roots_)) CollectActive(*r, comps);
  std::stable_sort(comps.begin(), comps.end(), [](Component* a, Component* b) {
    int oa = a->executionOrder(), ob = b->executionOrder();
    return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
  });
  for (Component* c : comps)
    if (c->gameObject()->activeInHierarchy()) WakeComponent(c);
  for (auto& s : systems_) s->SceneLoaded();
}

void Scene::RunStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Ref<Component>> batch = std::move(pendingStart_);
  pendingStart_.clear();
  std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
    Component* ca = a.get();
    Component* cb = b.get();
    if (!ca || !cb) return ca != nullptr && cb == nullptr;
    int oa = ca->executionOrder(), ob = cb->executionOrder();
    return oa != ob ? oa < ob : ca->sequence_ < cb->sequence_;
  });
  for (auto& r : batch) {
    Component* c = r.get();
    if (!c || c->started_) continue;
    if (!c->isActiveAndEnabled()) {
      pendingStart_.push_back(c);  // starts once it is first enabled
      continue;
    }
    c->started_ = true;
    c->Start();
  }
}

#define ENGINE_RUN_PHASE(Hook)                                          \
  std::vector<Component*> list = Ordered();                             \
  for (Component* c : list)                                             \
    if (c->alive() && c->started_ && !c->destroyQueued_ && c->isActiveAndEnabled()) c->Hook();

void Scene::RunFixedUpdate() { ENGINE_RUN_PHASE(FixedUpdate) }
void Scene::RunUpdate() { ENGINE_RUN_PHASE(Update) }
void Scene::RunLateUpdate() { ENGINE_RUN_PHASE(LateUpdate) }
#undef ENGINE_RUN_PHASE

void Scene::StartRoutine(Component* owner, Routine r) {
  if (r.done() || tearingDown_) return;
  routines_.push_back({owner, std::move(r)});
}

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
    if (!o || !o->gameObject()->activeInHierarchy()) continue;
    if (e.routine.Ready(frame, now)) e.routine.Resume();
    if (!e.routine.done() && e.owner.get()) keep.push_back(std::move(e));
  }
  for (auto& e : routines_) keep.push_back(std::move(e));
  routines_ = std::move(keep);
}

void Scene::CollectPending(std::vector<GameObject*>& out, GameObject* g) {
  out.push_back(g);
  for (Transform* t : g->transform().children()) CollectPending(out, t->gameObject());
}

void Scene::ProcessDestroyed() {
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
  auto inTree = [&](const GameObject* g) { return std::find(tree.begin(), tree.end(), g) != tree.end(); };
  auto ownedByTree = [&](const Component* c) { return c && inTree(c->gameObject()); };

  for (GameObject* g : tree) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [g](const std::unique_ptr<GameObject>& o) { return o.get() == g; });
    target.objects_.push_back(std::move(*it));
    objects_.erase(it);
    g->scene_ = &target;
    for (auto& c : g->components_) target.RegisterComponent(c.get());
  }
  roots_.erase(std::remove(roots_.begin(), roots_.end(), root), roots_.end());
  target.roots_.push_back(root);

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
  moveRefs(routines_, target.routines_, [&](const RoutineEntry& e) { return ownedByTree(e.owner.get()); });
  moveRefs(destroyComponents_, target.destroyComponents_,
           [&](const Ref<Component>& r) { return ownedByTree(r.get()); });
  moveRefs(destroyObjects_, target.destroyObjects_, [&](const Ref<GameObject>& r) { return r && inTree(r.get()); });
  orderedDirty_ = true;
  target.orderedDirty_ = true;
}

void Scene::DestroyNow(GameObject* root) {
  std::vector<GameObject*> all;
  CollectPending(all, root);
  for (GameObject* g : all) {
    g->destroyQueued_ = true;
    for (auto& c : g->components_) {
      c->destroyQueued_ = true;
      c->SyncEnabledState();
    }
  }
  for (GameObject* g : all)
    for (auto& c : g->components_) {
      if (c->awake_) c->OnDestroy();
      StopRoutines(c.get());
    }
  if (root->parent()) root->transform().SetParent(nullptr, true);
  roots_.erase(std::remove(roots_.begin(), roots_.end(), root), roots_.end());
  for (GameObject* g : all) {
    for (auto& c : g->components_) c->MarkDestroyed();
    g->MarkObjectDestroyed();
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::unique_ptr<GameObject>& g) { return !g->alive(); }),
                 objects_.end());
  orderedDirty_ = true;
}

}  // namespace engine
