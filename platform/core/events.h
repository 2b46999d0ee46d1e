#pragma once
// Event lists: a subscriber plus a handler identify a callback; add appends,
// remove drops the last equal entry, raising walks the list as it stood when
// the raise began.
//
// A subscriber that is a scene object or component (an engine::Object) may be
// destroyed without unsubscribing: its callbacks are skipped from then on and
// dropped at the next add or remove. Plain records that subscribe on behalf of
// a component tie their callbacks to it with Guard().
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/object.h"

namespace engine {

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;

  // A member function bound to its object; equal to every other binding of the
  // same member on the same object.
  template <auto Method, class T>
  static Delegate Of(T* target) {
    Delegate d;
    d.target_ = target;
    if constexpr (std::is_base_of_v<Object, T>) d.Watch(target);
    d.id_ = reinterpret_cast<const void*>(&Thunk<Method, T>);
    d.fn_ = [target](Args... args) -> R { return (target->*Method)(std::forward<Args>(args)...); };
    return d;
  }

  // Any callable, identified by (target, id); both are only compared.
  template <class F>
  static Delegate Make(const void* target, const void* id, F&& f) {
    Delegate d;
    d.target_ = target;
    d.id_ = id;
    d.fn_ = std::forward<F>(f);
    return d;
  }
  // The same for a scene object or component: it goes quiet when destroyed.
  template <class T, class F>
  requires std::is_base_of_v<Object, T>
  static Delegate Make(const T* target, const void* id, F&& f) {
    Delegate d = Make(static_cast<const void*>(target), id, std::forward<F>(f));
    d.Watch(target);
    return d;
  }

  // A copy that also goes quiet once `keeper` is destroyed (a record's
  // callback on behalf of the component that owns the record).
  Delegate Guard(const Object* keeper) const {
    Delegate d = *this;
    d.Watch(keeper);
    return d;
  }
  // False once an object it depends on was destroyed.
  bool alive() const {
    for (const auto& life : lives_)
      if (!*life) return false;
    return true;
  }

  R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  const void* target() const { return target_; }

  friend bool operator==(const Delegate& a, const Delegate& b) { return a.target_ == b.target_ && a.id_ == b.id_; }

 private:
  template <auto Method, class T>
  static void Thunk() {}

  void Watch(const Object* o) {
    if (o) lives_.push_back(o->lifeToken());
  }

  const void* target_ = nullptr;
  const void* id_ = nullptr;
  std::function<R(Args...)> fn_;
  std::vector<std::shared_ptr<Object*>> lives_;
};

template <class Sig>
class EventList;

template <class... Args>
class EventList<void(Args...)> {
 public:
  using Handler = Delegate<void(Args...)>;

  void Add(const Handler& h) {
    auto copy = Living();
    copy->push_back(h);
    list_ = std::move(copy);
  }
  // Dead callbacks go first, so that a new subscriber at a destroyed one's
  // address removes its own entry.
  void Remove(const Handler& h) {
    auto copy = Living();
    for (auto i = copy->size(); i-- > 0;) {
      if ((*copy)[i] == h) {
        copy->erase(copy->begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    list_ = std::move(copy);
  }
  EventList& operator+=(const Handler& h) {
    Add(h);
    return *this;
  }
  EventList& operator-=(const Handler& h) {
    Remove(h);
    return *this;
  }

  // Calls every living handler in the order added; changes made by a handler
  // take effect from the next raise, but one destroyed meanwhile is skipped.
  void Raise(Args... args) const {
    auto snapshot = list_;
    for (const auto& h : *snapshot)
      if (h.alive()) h(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

  // Living callbacks only.
  std::size_t size() const {
    std::size_t n = 0;
    for (const auto& h : *list_) n += h.alive();
    return n;
  }
  bool empty() const { return size() == 0; }
  void Clear() { list_ = std::make_shared<std::vector<Handler>>(); }

 private:
  std::shared_ptr<std::vector<Handler>> Living() const {
    auto copy = std::make_shared<std::vector<Handler>>();
    copy->reserve(list_->size() + 1);
    for (const auto& h : *list_)
      if (h.alive()) copy->push_back(h);
    return copy;
  }

  std::shared_ptr<const std::vector<Handler>> list_ = std::make_shared<std::vector<Handler>>();
};

}  // namespace engine
