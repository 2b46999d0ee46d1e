/*
 * Keeps a scene object's components and active state in step with its scene. Attaching a component
 * or switching the active flag reports a structure change first, and only then wakes or syncs
 * components. Being active depends on the whole parent chain, so that answer is cached against the
 * scene's structure version. Hooks and message handlers may change the component list, so they are
 * called from copied lists.
 */
#include "platform/core/gameobject.h"

#include <algorithm>

#include "platform/assets/reflect.h"
#include "platform/core/scene.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string name)
    : scene_(scene),
      name_(std::move(name)),
      sceneVersion_(scene ? &scene->structureVersion_ : nullptr),
      transform_(this, &scene->changes()) {}

GameObject::~GameObject() {
  lookups_.clear();
  // Components go first, while the object is still whole.
  for (auto& c : components_) c.reset();
  components_.clear();
}

bool GameObject::FindActiveInHierarchy() const {
  bool active = !destroyQueued_;
  for (const GameObject* g = this; g && active; g = g->parent())
    if (!g->activeSelf_) active = false;
  // Without a scene there is no version to compare with, so nothing is stored and each call walks
  // the parents again.
  if (scene_) {
    activeStamp_ = scene_->structureVersion();
    activeCached_ = active;
  }
  return active;
}

GameObject* GameObject::parent() const {
  Transform* p = transform_.parent();
  return p ? p->gameObject() : nullptr;
}

std::string GameObject::path() const { return parent() ? parent()->path() + "/" + name_ : name_; }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Must come before PropagateActive, which reads the cached activeInHierarchy: a stamp that still
  // matched the version would return the old state.
  if (scene_) scene_->StructureChanged();
  PropagateActive();
}

void GameObject::PropagateActive() {
  if (!scene_ || !scene_->waking()) return;
  bool on = activeInHierarchy();
  // Snapshot: hooks may add components.
  std::vector<Component*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!c->alive()) continue;
    if (on && !c->awake_)
      scene_->WakeComponent(c);
    else
      c->SyncEnabledState();
  }
  if (!on)
    for (Component* c : comps) scene_->StopRoutines(c);
  // Each child works out its own state, so one whose own flag is off stays inactive when this
  // object turns on.
  std::vector<Transform*> kids = transform_.children();
  for (Transform* t : kids) t->gameObject()->PropagateActive();
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  // typeid of the dereferenced pointer gives the most derived type; SendMessage skips components
  // whose type_ is null.
  raw->type_ = TypeRegistry::Get().ComponentOf(typeid(*raw));
  components_.push_back(std::move(c));
  ComponentsChanged();
  if (scene_) {
    scene_->StructureChanged();
    scene_->RegisterComponent(raw);
    if (scene_->waking() && activeInHierarchy()) scene_->WakeComponent(raw);
  }
  return raw;
}

void GameObject::RemoveDestroyedComponents() {
  components_.erase(std::remove_if(components_.begin(), components_.end(),
                                   [](const std::unique_ptr<Component>& c) { return !c->alive(); }),
                    components_.end());
  ComponentsChanged();
}

int GameObject::SendMessage(const std::string& message, const std::string& argument) {
  int n = 0;
  std::vector<Component*> comps;
  comps.reserve(components_.size());
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!c->alive() || !c->type_) continue;
    auto it = c->type_->messages.find(message);
    if (it == c->type_->messages.end()) continue;
    it->second(*c, argument);
    ++n;
  }
  return n;
}

}  // namespace engine
