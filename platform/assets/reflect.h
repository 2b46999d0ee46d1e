#pragma once
// Fields of components, records and data assets under their file names, and
// the process-wide registry of component and asset types.
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/assets/enum_names.h"
#include "platform/assets/file_numbers.h"
#include "platform/assets/load_context.h"
#include "platform/core/component.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"

namespace engine {

class DataAsset;
class AssetDatabase;

// How values are written back into a scene file.
struct WriteContext {
  // Whether a referenced object is written with the scene (a reference to
  // one that is not, made at run time, is written as none).
  std::function<bool(const GameObject&)> written;
};

struct FieldInfo {
  std::string name;
  std::function<void(void* object, const Json& value, LoadContext& ctx)> read;
  // The field's value as the file writes it; empty for a field that is only read.
  std::function<Json(const void* object, const WriteContext& ctx)> write;
  // The names an enumeration field takes (for editors).
  std::vector<std::string> choices;
};

struct RecordType {
  std::string name;
  std::vector<FieldInfo> fields;

  const FieldInfo* FindField(std::string_view field) const;
  std::string FieldList() const;
  // Reads every key of `j` into `object`; unknown keys are errors, keys in
  // `skip` are left to the caller.
  void ReadFields(void* object, const Json& j, LoadContext& ctx, const std::vector<std::string_view>& skip = {}) const;
  // Every written field of `object`, as ReadFields takes them back.
  Json WriteFields(const void* object, const WriteContext& ctx) const;
};

using MessageHandler = std::function<void(Component&, const std::string&)>;

struct ComponentType : RecordType {
  std::type_index type{typeid(void)};
  std::function<std::unique_ptr<Component>()> create;
  // The component of this type (or a subtype) on an object, or null.
  std::function<Component*(GameObject&)> findOn;
  std::function<bool(const Component&)> isInstance;
  int executionOrder = 0;
  // Whether the type has its own per-step hooks; the frame loop calls only
  // those that do.
  bool hasFixedUpdate = true;
  bool hasUpdate = true;
  bool hasLateUpdate = true;
  std::map<std::string, MessageHandler, std::less<>> messages;
  // Checks run once the file's references are resolved (e.g. required ones).
  std::vector<std::function<void(const Component&, LoadContext&)>> validators;
};

struct AssetType : RecordType {
  std::type_index type{typeid(void)};
  std::function<std::shared_ptr<DataAsset>()> create;
};

template <class T>
class TypeBuilder;

// Types with `static void Reflect(engine::TypeBuilder<T>&)`.
template <class T>
concept Reflectable = requires(TypeBuilder<T>& b) {
  T::Reflect(b);
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();

  template <class T>
  ComponentType& RegisterComponent(const std::string& name);
  template <class T>
  AssetType& RegisterAsset(const std::string& name);

  const ComponentType* FindComponent(std::string_view name) const;
  const ComponentType* ComponentOf(std::type_index t) const;
  const AssetType* FindAsset(std::string_view name) const;
  const AssetType* AssetOf(std::type_index t) const;
  std::vector<const ComponentType*> Components() const;
  // Every message (entry point) name some registered component receives.
  bool AnyComponentReceives(std::string_view message) const;

  // Execution order by type name; lower runs first in every phase.
  void SetExecutionOrder(std::string_view name, int order);

 private:
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> components_;
  std::map<std::type_index, ComponentType*> componentsByType_;
  std::map<std::string, std::unique_ptr<AssetType>, std::less<>> assets_;
  std::map<std::type_index, AssetType*> assetsByType_;
};

// The record type of a reflectable plain record, built once.
template <Reflectable T>
const RecordType& RecordOf();

// ---- value readers -------------------------------------------------------

void ReadValue(bool& out, const Json& j, LoadContext& ctx);
void ReadValue(int& out, const Json& j, LoadContext& ctx);
void ReadValue(long& out, const Json& j, LoadContext& ctx);
void ReadValue(float& out, const Json& j, LoadContext& ctx);
void ReadValue(double& out, const Json& j, LoadContext& ctx);
void ReadValue(std::string& out, const Json& j, LoadContext& ctx);
void ReadValue(Vec2& out, const Json& j, LoadContext& ctx);
void ReadValue(Vec3& out, const Json& j, LoadContext& ctx);
void ReadValue(Vec4& out, const Json& j, LoadContext& ctx);
// Rotations are written as euler angles in degrees: [x, y, z].
void ReadValue(Quat& out, const Json& j, LoadContext& ctx);
void ReadValue(TransformRef& out, const Json& j, LoadContext& ctx);
void ReadValue(Ref<GameObject>& out, const Json& j, LoadContext& ctx);

// Splits "Path/To/Object:ComponentType" into path and type name.
void SplitComponentPath(const std::string& s, std::string& path, std::string& typeName);
// Resolves the component of `want` on the object named by `s` (the type name
// after ':' narrows it); reports an error when there is none.
Component* ResolveComponent(const std::string& s, const std::type_info& want,
                            const std::function<Component*(GameObject&)>& findOn,
                            const std::function<bool(const Component&)>& isInstance, LoadContext& ctx);

template <NamedEnum E>
void ReadValue(E& out, const Json& j, LoadContext& ctx) {
  if (j.is_string()) {
    if (auto v = EnumFromName<E>(j.get<std::string>())) {
      out = *v;
      return;
    }
    ctx.Error("unknown value \"" + j.get<std::string>() + "\" of " + EnumNames<E>::typeName + " (expected one of " +
              EnumNameList<E>() + ")");
    return;
  }
  if (int raw = 0; IntegerValue(j, raw) && !EnumName(static_cast<E>(raw)).empty()) {
    out = static_cast<E>(raw);
    return;
  }
  ctx.Error(std::string("expected a name of ") + EnumNames<E>::typeName + " (" + EnumNameList<E>() + ")");
}

template <class T>
requires std::is_base_of_v<Component, T>
void ReadValue(Ref<T>& out, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) {
    ctx.Error("expected the name of an object (a string) or null");
    return;
  }
  std::string s = j.get<std::string>();
  ctx.Defer([&out, s](LoadContext& c) {
    Component* comp = ResolveComponent(
        s, typeid(T), [](GameObject& g) -> Component* { return g.GetComponent<T>(); },
        [](const Component& cc) { return dynamic_cast<const T*>(&cc) != nullptr; }, c);
    out = comp ? dynamic_cast<T*>(comp) : nullptr;
  });
}

template <class T>
void ReadValue(std::vector<T>& out, const Json& j, LoadContext& ctx) {
  if (!j.is_array()) {
    ctx.Error("expected an array");
    return;
  }
  out.clear();
  out.resize(j.size());  // sized once: deferred references point into it
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto g = ctx.Push(i);
    ReadValue(out[i], j[i], ctx);
  }
}

// Data assets referenced by their path under the asset folder.
template <class T>
requires std::is_base_of_v<DataAsset, T>
void ReadValue(std::shared_ptr<T>& out, const Json& j, LoadContext& ctx);

template <Reflectable T>
void ReadValue(T& out, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("expected an object with the fields of " + RecordOf<T>().name);
    return;
  }
  RecordOf<T>().ReadFields(&out, j, ctx);
}

// ---- value writers: what ReadValue reads back to the same value ---------------------

Json WriteValue(bool v, const WriteContext& ctx);
Json WriteValue(int v, const WriteContext& ctx);
Json WriteValue(long v, const WriteContext& ctx);
// The shortest decimal that reads back to the same float.
Json WriteValue(float v, const WriteContext& ctx);
Json WriteValue(double v, const WriteContext& ctx);
Json WriteValue(const std::string& v, const WriteContext& ctx);
Json WriteValue(const Vec2& v, const WriteContext& ctx);
Json WriteValue(const Vec3& v, const WriteContext& ctx);
Json WriteValue(const Vec4& v, const WriteContext& ctx);
Json WriteValue(const Quat& v, const WriteContext& ctx);
Json WriteValue(const TransformRef& v, const WriteContext& ctx);
Json WriteValue(const Ref<GameObject>& v, const WriteContext& ctx);
// An object's path, or null when it is none or not written.
Json WriteObjectPath(const GameObject* g, const WriteContext& ctx);
// "Path" when the object's first `T` is `c`, else "Path:Type".
Json WriteComponentPath(const Component* c, bool firstOfItsKind, const WriteContext& ctx);

// A field's writer, when the field's type has one.
template <class F>
concept Writable = requires(const F& f, const WriteContext& c) {
  { WriteValue(f, c) } -> std::same_as<Json>;
};

template <NamedEnum E>
Json WriteValue(E v, const WriteContext&) {
  return std::string(EnumName(v));
}

template <class T>
requires std::is_base_of_v<Component, T> Json WriteValue(const Ref<T>& v, const WriteContext& ctx) {
  const T* c = v.get();
  return WriteComponentPath(c, c && c->gameObject() && c->gameObject()->template GetComponent<T>() == c, ctx);
}

template <class T>
requires Writable<T> Json WriteValue(const std::vector<T>& v, const WriteContext& ctx) {
  Json out = Json::array();
  for (const T& e : v) out.push_back(WriteValue(e, ctx));
  return out;
}

template <class T>
requires std::is_base_of_v<DataAsset, T> Json WriteValue(const std::shared_ptr<T>& v, const WriteContext& ctx);

template <Reflectable T>
Json WriteValue(const T& v, const WriteContext& ctx) {
  return RecordOf<T>().WriteFields(&v, ctx);
}

// The writer of a field held in `member` (for TypeBuilder::Custom).
template <class T, class F>
auto Writes(F T::*member) {
  return [member](const T& t, const WriteContext& ctx) { return WriteValue(t.*member, ctx); };
}

// ---- building types ------------------------------------------------------

template <class T>
class TypeBuilder {
 public:
  using Adjust = std::function<void*(void*)>;
  TypeBuilder(RecordType& record, ComponentType* component, Adjust adjust = {})
      : record_(record), component_(component), adjust_(std::move(adjust)) {}

  // A number field whose file value must lie in [lo, hi] (sizes and rates
  // that must fit the world they work in); others are refused.
  template <class C, class F>
  requires std::is_arithmetic_v<F> TypeBuilder& FieldWithin(const char* name, F C::*member, F lo, F hi) {
    Field(name, member);
    FieldInfo& f = record_.fields.back();
    Adjust adjust = adjust_;
    f.read = [member, adjust, lo, hi](void* obj, const Json& j, LoadContext& ctx) {
      T* self = static_cast<T*>(adjust ? adjust(obj) : obj);
      F v{};
      const std::size_t before = ctx.errors().size();
      ReadValue(v, j, ctx);
      if (ctx.errors().size() != before) return;
      if (!(v >= lo && v <= hi)) {
        ctx.Error("must lie between " + NumberText(static_cast<double>(lo)) + " and " +
                  NumberText(static_cast<double>(hi)));
        return;
      }
      static_cast<C*>(self)->*member = v;
    };
    return *this;
  }

  // A field read from the file under `name`.
  template <class C, class F>
  TypeBuilder& Field(const char* name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    Adjust adjust = adjust_;
    FieldInfo f;
    f.name = name;
    f.read = [member, adjust](void* obj, const Json& j, LoadContext& ctx) {
      T* self = static_cast<T*>(adjust ? adjust(obj) : obj);
      ReadValue(static_cast<C*>(self)->*member, j, ctx);
    };
    if constexpr (Writable<F>)
      f.write = [member, adjust](const void* obj, const WriteContext& ctx) {
        const T* self = static_cast<const T*>(adjust ? adjust(const_cast<void*>(obj)) : obj);
        return WriteValue(static_cast<const C*>(self)->*member, ctx);
      };
    if constexpr (NamedEnum<F>)
      for (const auto& [v, n] : EnumNames<F>::entries) f.choices.emplace_back(n);
    record_.fields.push_back(std::move(f));
    return *this;
  }

  // A field with custom reading (e.g. a setter with checks) and the writing
  // that reads back to the same value.
  TypeBuilder& Custom(const char* name, std::function<void(T&, const Json&, LoadContext&)> read,
                      std::function<Json(const T&, const WriteContext&)> write = {}) {
    Adjust adjust = adjust_;
    FieldInfo f;
    f.name = name;
    f.read = [read, adjust](void* obj, const Json& j, LoadContext& ctx) {
      read(*static_cast<T*>(adjust ? adjust(obj) : obj), j, ctx);
    };
    if (write)
      f.write = [write, adjust](const void* obj, const WriteContext& ctx) {
        return write(*static_cast<const T*>(adjust ? adjust(const_cast<void*>(obj)) : obj), ctx);
      };
    record_.fields.push_back(std::move(f));
    return *this;
  }

  // The fields (and entry points) of a base type.
  template <class B>
  requires Reflectable<B> TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    Adjust outer = adjust_;
    TypeBuilder<B> b(record_, component_, [outer](void* p) -> void* {
      T* self = static_cast<T*>(outer ? outer(p) : p);
      return static_cast<B*>(self);
    });
    B::Reflect(b);
    return *this;
  }

  // A check of the loaded component, run after every reference of the file is
  // resolved; report problems with ctx.Error (the position is the component's).
  TypeBuilder& Validate(std::function<void(const T&, LoadContext&)> check) {
    if (component_)
      component_->validators.push_back([check](const Component& c, LoadContext& ctx) {
        if (const T* t = dynamic_cast<const T*>(&c)) check(*t, ctx);
      });
    return *this;
  }

  TypeBuilder& Order(int order) {
    if (component_) component_->executionOrder = order;
    return *this;
  }

  // An entry point the animation (or anything else) can call by name.
  TypeBuilder& Message(const char* name, void (T::*fn)()) {
    if (component_)
      component_->messages[name] = [fn](Component& c, const std::string&) {
        if (auto* t = dynamic_cast<T*>(&c)) (t->*fn)();
      };
    return *this;
  }
  TypeBuilder& Message(const char* name, void (T::*fn)(const std::string&)) {
    if (component_)
      component_->messages[name] = [fn](Component& c, const std::string& arg) {
        if (auto* t = dynamic_cast<T*>(&c)) (t->*fn)(arg);
      };
    return *this;
  }

 private:
  RecordType& record_;
  ComponentType* component_;
  Adjust adjust_;
};

template <Reflectable T>
const RecordType& RecordOf() {
  static const RecordType rec = [] {
    RecordType r;
    r.name = typeid(T).name();
    if constexpr (requires { T::kTypeName; }) r.name = T::kTypeName;
    TypeBuilder<T> b(r, nullptr);
    T::Reflect(b);
    return r;
  }();
  return rec;
}

// Whether T (or a base below Component) declares the hook itself. A name
// that cannot be taken alone (overloaded, not public) counts as declared.
#define ENGINE_DECLARES_HOOK(Hook)                                       \
  template <class T>                                                     \
  constexpr bool Declares##Hook() {                                      \
    if constexpr (requires { &T::Hook; })                                \
      return !std::is_same_v<decltype(&T::Hook), void (Component::*)()>; \
    else                                                                 \
      return true;                                                       \
  }
ENGINE_DECLARES_HOOK(FixedUpdate)
ENGINE_DECLARES_HOOK(Update)
ENGINE_DECLARES_HOOK(LateUpdate)
#undef ENGINE_DECLARES_HOOK

template <class T>
ComponentType& TypeRegistry::RegisterComponent(const std::string& name) {
  static_assert(std::is_base_of_v<Component, T>);
  auto t = std::make_unique<ComponentType>();
  t->name = name;
  t->type = typeid(T);
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    t->create = [] { return std::make_unique<T>(); };
  t->findOn = [](GameObject& g) -> Component* { return g.GetComponent<T>(); };
  t->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  t->hasFixedUpdate = DeclaresFixedUpdate<T>();
  t->hasUpdate = DeclaresUpdate<T>();
  t->hasLateUpdate = DeclaresLateUpdate<T>();
  if constexpr (Reflectable<T>) {
    TypeBuilder<T> b(*t, t.get());
    T::Reflect(b);
  }
  ComponentType& ref = *t;
  componentsByType_[t->type] = t.get();
  components_[name] = std::move(t);
  return ref;
}

template <class T>
AssetType& TypeRegistry::RegisterAsset(const std::string& name) {
  auto t = std::make_unique<AssetType>();
  t->name = name;
  t->type = typeid(T);
  if constexpr (!std::is_abstract_v<T>) t->create = [] { return std::make_shared<T>(); };
  if constexpr (Reflectable<T>) {
    TypeBuilder<T> b(*t, nullptr);
    T::Reflect(b);
  }
  AssetType& ref = *t;
  assetsByType_[t->type] = t.get();
  assets_[name] = std::move(t);
  return ref;
}

}  // namespace engine

#include "platform/assets/asset_database.h"

template <class T>
requires std::is_base_of_v<engine::DataAsset, T>
void engine::ReadValue(std::shared_ptr<T>& out, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) {
    ctx.Error("expected the path of an asset file (a string) or null");
    return;
  }
  if (!ctx.assets()) {
    ctx.Error("asset references cannot be resolved here");
    return;
  }
  std::string path = j.get<std::string>();
  try {
    auto a = ctx.assets()->template Load<T>(path);
    if (!a) ctx.Error("asset \"" + path + "\" is not of the expected kind");
    out = a;
  } catch (const LoadError& e) {
    ctx.ErrorFrom("cannot load asset \"" + path + "\"", e);
  }
}

template <class T>
requires std::is_base_of_v<engine::DataAsset, T> engine::Json engine::WriteValue(const std::shared_ptr<T>& v,
                                                                                 const WriteContext&) {
  return v ? Json(v->assetPath()) : Json();
}
