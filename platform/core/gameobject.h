#pragma once
// A scene object: name, tag, layer, active flag, transform and an ordered
// list of components.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  GameObject(Scene* scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int layer) {
    layer_ = layer;
    ++transform_.counts_->layers;
  }

  bool activeSelf() const { return activeSelf_; }
  // Made by a scene file's load (not made at run time): saving the scene writes it.
  bool fromSceneFile() const { return fromSceneFile_; }
  void markFromSceneFile() { fromSceneFile_ = true; }
  bool activeInHierarchy() const {
    // Remembered until the scene's objects change (activation, parenting,
    // destruction): every phase asks it of every component.
    if (sceneVersion_ && activeStamp_ == *sceneVersion_) return activeCached_;
    return FindActiveInHierarchy();
  }
  // Activation wakes components that never ran (Awake, OnEnable), and
  // enables or disables every component below as the hierarchy changes.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  GameObject* parent() const;
  // Path of names from the root, separated by '/'.
  std::string path() const;

  // Components on their way out (Destroy was called) are not found. The
  // answer per type is remembered until the component list changes: players
  // ask for their own parts many times a frame.
  template <class T>
  T* GetComponent() const {
    const void* key = TypeKey<T>();
    for (std::size_t i = 0; i < lookups_.size(); ++i)
      if (lookups_[i].key == key) {
        void* found = lookups_[i].found;
        if (i > 0) std::swap(lookups_[i], lookups_[i - 1]);  // the often asked move forward
        return static_cast<T*>(found);
      }
    T* found = nullptr;
    for (const auto& c : components_)
      if (c->alive() && !c->destroyPending())
        if ((found = dynamic_cast<T*>(c.get()))) break;
    lookups_.push_back({key, found});
    return found;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (c->alive() && !c->destroyPending())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object's component, else the nearest parent's.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent())
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->gameObject()->GetComponentInChildren<T>()) return t;
    return nullptr;
  }

  // Adds a component; in a running scene it wakes at once when the object is
  // active and starts before its first update.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the entry point `message` on every component that defines it.
  // Returns the number of receivers.
  int SendMessage(const std::string& message, const std::string& argument = {});

 private:
  friend class Scene;
  friend class Component;
  Component* Attach(std::unique_ptr<Component> c);
  void PropagateActive();
  void RemoveDestroyedComponents();
  void MarkObjectDestroyed() { MarkDestroyed(); }
  bool FindActiveInHierarchy() const;
  // The component list changed (added, on its way out, destroyed).
  void ComponentsChanged() const { lookups_.clear(); }
  struct Lookup {
    const void* key;
    void* found;
  };

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool fromSceneFile_ = false;
  bool destroyQueued_ = false;
  mutable bool activeCached_ = false;
  mutable std::uint64_t activeStamp_ = ~std::uint64_t{0};
  const std::uint64_t* sceneVersion_ = nullptr;  // the scene's structure version
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<Lookup> lookups_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

inline Transform& Component::transform() const { return gameObject_->transform(); }

inline bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && alive();
}

// A reference to a transform: it follows the scene object and turns into
// none when the object is destroyed.
class TransformRef {
 public:
  TransformRef() = default;
  TransformRef(std::nullptr_t) {}
  TransformRef(GameObject* go) : go_(go) {}
  TransformRef(Transform* t) : go_(t ? t->gameObject() : nullptr) {}
  TransformRef(Transform& t) : go_(t.gameObject()) {}

  Transform* get() const { return go_ ? &go_->transform() : nullptr; }
  Transform* operator->() const { return get(); }
  Transform& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  GameObject* gameObject() const { return go_.get(); }
  friend bool operator==(const TransformRef& a, const TransformRef& b) { return a.get() == b.get(); }

 private:
  Ref<GameObject> go_;
};

}  // namespace engine
