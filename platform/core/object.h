#pragma once
// Base of everything a scene owns (objects and components), and the weak
// reference that turns into none once its target is destroyed.
#include <cstddef>
#include <memory>

namespace engine {

// One address per type: the key of per-type caches (component lookups).
template <class T>
inline constexpr char kTypeTag = 0;
template <class T>
const void* TypeKey() {
  return &kTypeTag<T>;
}

class Object {
 public:
  Object() : token_(std::make_shared<Object*>(this)) {}
  virtual ~Object() { *token_ = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // True until the object is destroyed (or marked destroyed by its scene).
  // Kept beside the token as well: the frame's phases ask it of every
  // component, and the token lives in an allocation of its own.
  bool alive() const { return !destroyed_; }
  const std::shared_ptr<Object*>& lifeToken() const { return token_; }

 protected:
  void MarkDestroyed() {
    *token_ = nullptr;
    destroyed_ = true;
  }

 private:
  std::shared_ptr<Object*> token_;
  bool destroyed_ = false;
};

// A reference that answers none once the object it points at was destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), token_(p ? p->lifeToken() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return token_ && *token_ ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<Object*> token_;
};

}  // namespace engine
