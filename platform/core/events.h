#pragma once
// Event lists: a subscriber plus a handler identify a callback; add appends,
// remove drops the last equal entry, raising walks the list as it stood when
// the raise began.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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
    d.id_ = reinterpret_cast<const void*>(&Thunk<Method, T>);
    d.fn_ = [target](Args... args) -> R {
      return (target->*Method)(std::forward<Args>(args)...);
    };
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

  R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  const void* target() const { return target_; }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    return a.target_ == b.target_ && a.id_ == b.id_;
  }

 private:
  template <auto Method, class T>
  static void Thunk() {}

  const void* target_ = nullptr;
  const void* id_ = nullptr;
  std::function<R(Args...)> fn_;
};

template <class Sig>
class EventList;

template <class... Args>
class EventList<void(Args...)> {
 public:
  using Handler = Delegate<void(Args...)>;

  void Add(const Handler& h) {
    auto copy = std::make_shared<std::vector<Handler>>(*list_);
    copy->push_back(h);
    list_ = std::move(copy);
  }
  void Remove(const Handler& h) {
    for (auto i = list_->size(); i-- > 0;) {
      if ((*list_)[i] == h) {
        auto copy = std::make_shared<std::vector<Handler>>(*list_);
        copy->erase(copy->begin() + static_cast<std::ptrdiff_t>(i));
        list_ = std::move(copy);
        return;
      }
    }
  }
  EventList& operator+=(const Handler& h) { Add(h); return *this; }
  EventList& operator-=(const Handler& h) { Remove(h); return *this; }

  // Calls every handler in the order added; changes made by a handler take
  // effect from the next raise.
  void Raise(Args... args) const {
    auto snapshot = list_;
    for (const auto& h : *snapshot) h(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

  std::size_t size() const { return list_->size(); }
  bool empty() const { return list_->empty(); }
  void Clear() { list_ = std::make_shared<std::vector<Handler>>(); }

 private:
  std::shared_ptr<const std::vector<Handler>> list_ =
      std::make_shared<std::vector<Handler>>();
};

}  // namespace engine
