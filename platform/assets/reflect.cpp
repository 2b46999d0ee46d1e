/*
 * Turns JSON into field values and back for records, components and assets. ReadFields walks the
 * JSON keys and hands each to its field's reader, while WriteFields walks the fields and calls
 * their writers. The readers here report problems through the LoadContext and carry on. Object
 * references wait for its RunDeferred, since the named object may not exist yet. Component
 * references combine an object path with an optional type name, which is looked up in the
 * process-wide registry.
 */
#include "platform/assets/reflect.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/core/scene.h"

namespace engine {

const FieldInfo* RecordType::FindField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

std::string RecordType::FieldList() const {
  std::string s;
  for (const auto& f : fields) s += (s.empty() ? "" : ", ") + f.name;
  return s.empty() ? "none" : s;
}

void RecordType::ReadFields(void* object, const Json& j, LoadContext& ctx,
                            const std::vector<std::string_view>& skip) const {
  if (!j.is_object()) {
    ctx.Error("expected an object with the fields of " + name);
    return;
  }
  // Driven by the keys in the file, so a field the file leaves out keeps the value the object
  // already had. An error recorded for one key does not stop the others from being read.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool skipped = false;
    for (auto s : skip) skipped = skipped || s == it.key();
    if (skipped) continue;
    // Held to the end of the iteration, so both the unknown-field error and the errors of the
    // reader carry the key in their position.
    auto g = ctx.Push(it.key());
    const FieldInfo* f = FindField(it.key());
    if (!f) {
      ctx.Error("unknown field \"" + it.key() + "\" of " + name + " (fields: " + FieldList() + ")");
      continue;
    }
    f->read(object, it.value(), ctx);
  }
}

Json RecordType::WriteFields(const void* object, const WriteContext& ctx) const {
  Json out = Json::object();
  for (const auto& f : fields) {
    if (!f.write) continue;
    Json v = f.write(object, ctx);
    // A field with nothing to say (an optional one left unset) stays out.
    if (!v.is_discarded()) out[f.name] = std::move(v);
  }
  return out;
}

TypeRegistry& TypeRegistry::Get() {
  // Constructed on the first call, so callers that run during static initialisation still find it
  // built.
  static TypeRegistry r;
  return r;
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) const {
  auto it = components_.find(name);
  return it == components_.end() ? nullptr : it->second.get();
}

const ComponentType* TypeRegistry::ComponentOf(std::type_index t) const {
  auto it = componentsByType_.find(t);
  return it == componentsByType_.end() ? nullptr : it->second;
}

const AssetType* TypeRegistry::FindAsset(std::string_view name) const {
  auto it = assets_.find(name);
  return it == assets_.end() ? nullptr : it->second.get();
}

const AssetType* TypeRegistry::AssetOf(std::type_index t) const {
  auto it = assetsByType_.find(t);
  return it == assetsByType_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> TypeRegistry::Components() const {
  std::vector<const ComponentType*> v;
  for (const auto& [n, t] : components_) v.push_back(t.get());
  return v;
}

bool TypeRegistry::AnyComponentReceives(std::string_view message) const {
  for (const auto& [n, t] : components_)
    if (t->messages.count(message)) return true;
  return false;
}

void TypeRegistry::SetExecutionOrder(std::string_view name, int order) {
  // A name that is not registered yet is ignored without a word, so this call has to follow
  // RegisterComponent.
  auto it = components_.find(name);
  if (it != components_.end()) it->second->executionOrder = order;
}

// ---- value readers -------------------------------------------------------

void ReadValue(bool& out, const Json& j, LoadContext& ctx) {
  if (j.is_boolean())
    out = j.get<bool>();
  else
    ctx.Error("expected true or false");
}

namespace {
template <class I>
void ReadInteger(I& out, const Json& j, LoadContext& ctx) {
  using Limits = std::numeric_limits<I>;
  // Two checks for two messages: 2.0 is a float to the JSON library and fails here, while
  // 3000000000 read into a 32-bit int passes here and fails the range check.
  if (!j.is_number_integer())
    ctx.Error("expected an integer");
  else if (!FitsInteger(j, out))
    ctx.Error("the integer " + j.dump() + " is out of range (" + std::to_string(Limits::min()) + " to " +
              std::to_string(Limits::max()) + ")");
}
}  // namespace

void ReadValue(int& out, const Json& j, LoadContext& ctx) { ReadInteger(out, j, ctx); }
void ReadValue(long& out, const Json& j, LoadContext& ctx) { ReadInteger(out, j, ctx); }

void ReadValue(float& out, const Json& j, LoadContext& ctx) {
  double v = 0.0;
  // Read as a double first, so the range check sees the value before it is narrowed; on failure
  // the field is not touched.
  if (ReadNumber(v, j, ctx)) out = static_cast<float>(v);
}

void ReadValue(double& out, const Json& j, LoadContext& ctx) { ReadNumber(out, j, ctx); }

void ReadValue(std::string& out, const Json& j, LoadContext& ctx) {
  if (j.is_string())
    out = j.get<std::string>();
  else
    ctx.Error("expected a string");
}

namespace {
template <int N, class V>
void ReadNumbers(V& out, const Json& j, LoadContext& ctx) {
  if (!j.is_array() || j.size() != N) {
    ctx.Error("expected an array of " + std::to_string(N) + " numbers");
    return;
  }
  for (int i = 0; i < N; ++i)
    if (!j[i].is_number()) {
      ctx.Error("expected an array of " + std::to_string(N) + " numbers");
      return;
    }
  // Filled in a copy, so a bad third number leaves the target as it was and not two thirds
  // changed.
  V v = out;
  for (int i = 0; i < N; ++i) {
    auto g = ctx.Push(static_cast<std::size_t>(i));
    double d = 0.0;
    if (!ReadNumber(d, j[i], ctx)) return;
    v[i] = static_cast<float>(d);
  }
  out = v;
}
}  // namespace

void ReadValue(Vec2& out, const Json& j, LoadContext& ctx) { ReadNumbers<2>(out, j, ctx); }
void ReadValue(Vec3& out, const Json& j, LoadContext& ctx) { ReadNumbers<3>(out, j, ctx); }
void ReadValue(Vec4& out, const Json& j, LoadContext& ctx) { ReadNumbers<4>(out, j, ctx); }

void ReadValue(Quat& out, const Json& j, LoadContext& ctx) {
  Vec3 e{0.0f};
  ReadNumbers<3>(e, j, ctx);
  out = math::Euler(e);
}

namespace {
// An object named by its path, found once every object of the file exists.
// `R` is assigned from the object it names (Ref<GameObject>, TransformRef).
template <class R>
void ReadObjectReference(R& out, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) {
    ctx.Error("expected the name of an object (a string) or null");
    return;
  }
  std::string s = j.get<std::string>();
  // The target is captured by reference, so it must stay at its address until RunDeferred; this is
  // why the vector reader sizes its vector once before reading elements. The name is copied, as
  // the JSON may be gone by then.
  ctx.Defer([&out, s](LoadContext& c) {
    GameObject* g = c.ResolveObject(s);
    if (!g) c.Error("no object named \"" + s + "\"");
    out = g;
  });
}
}  // namespace

void ReadValue(Ref<GameObject>& out, const Json& j, LoadContext& ctx) { ReadObjectReference(out, j, ctx); }
void ReadValue(TransformRef& out, const Json& j, LoadContext& ctx) { ReadObjectReference(out, j, ctx); }

void SplitComponentPath(const std::string& s, std::string& path, std::string& typeName) {
  // The last colon splits: "A:B:Striker" gives the path "A:B" and the type "Striker".
  auto colon = s.rfind(':');
  if (colon == std::string::npos) {
    path = s;
    typeName.clear();
  } else {
    path = s.substr(0, colon);
    typeName = s.substr(colon + 1);
  }
}

// Without a type name, the caller's findOn picks the component. With one, the named type's own
// findOn picks it and isInstance then checks that it can serve as the wanted type, so naming a
// concrete type can select among several components that would do.
Component* ResolveComponent(const std::string& s, const std::type_info& want,
                            const std::function<Component*(GameObject&)>& findOn,
                            const std::function<bool(const Component&)>& isInstance, LoadContext& ctx) {
  std::string path, typeName;
  SplitComponentPath(s, path, typeName);
  GameObject* g = ctx.ResolveObject(path);
  if (!g) {
    ctx.Error("no object named \"" + path + "\"");
    return nullptr;
  }
  const ComponentType* wantType = TypeRegistry::Get().ComponentOf(want);
  // A wanted type that was never registered falls back to the implementation's type name; this
  // text is used only in messages.
  std::string wantName = wantType ? wantType->name : std::string(want.name());
  if (typeName.empty()) {
    Component* c = findOn(*g);
    if (!c) ctx.Error("object \"" + path + "\" has no " + wantName);
    return c;
  }
  const ComponentType* t = TypeRegistry::Get().FindComponent(typeName);
  if (!t) {
    ctx.Error("unknown component type \"" + typeName + "\"");
    return nullptr;
  }
  Component* c = t->findOn(*g);
  if (!c) {
    ctx.Error("object \"" + path + "\" has no " + typeName);
    return nullptr;
  }
  if (!isInstance(*c)) {
    ctx.Error(typeName + " is not a " + wantName);
    return nullptr;
  }
  return c;
}

// ---- value writers -------------------------------------------------------

Json WriteValue(bool v, const WriteContext&) { return v; }
Json WriteValue(int v, const WriteContext&) { return v; }
Json WriteValue(long v, const WriteContext&) { return v; }

Json WriteValue(float v, const WriteContext&) {
  // The double of the shortest decimal prints as that decimal and reads back to `v`.
  char buf[32];
  // Nine significant digits are enough to tell any two floats apart, so the loop need not go
  // further. 0.1f already stops at six with "0.1", and the file gets 0.1 instead of
  // 0.10000000149011612.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return std::strtod(buf, nullptr);
}

Json WriteValue(double v, const WriteContext&) { return v; }
Json WriteValue(const std::string& v, const WriteContext&) { return v; }

namespace {
template <int N, class V>
Json WriteNumbers(const V& v, const WriteContext& ctx) {
  Json out = Json::array();
  // Each component goes through the float writer, so vectors get the same short decimals.
  for (int i = 0; i < N; ++i) out.push_back(WriteValue(static_cast<float>(v[i]), ctx));
  return out;
}
}  // namespace

Json WriteValue(const Vec2& v, const WriteContext& ctx) { return WriteNumbers<2>(v, ctx); }
Json WriteValue(const Vec3& v, const WriteContext& ctx) { return WriteNumbers<3>(v, ctx); }
Json WriteValue(const Vec4& v, const WriteContext& ctx) { return WriteNumbers<4>(v, ctx); }
Json WriteValue(const Quat& v, const WriteContext& ctx) {
  // Angles from -180 to 180, and the dust of the conversion swept to 0.
  Vec3 e = math::ToEuler(v);
  for (int i = 0; i < 3; ++i) {
    // Takes off the nearest whole number of turns: 270 becomes -90 and 350 becomes -10. A result
    // of -180 is moved to 180 below, so that a half turn has one spelling.
    float a = std::remainder(e[i], 360.0f);
    if (std::fabs(a) < 1e-4f) a = 0.0f;
    if (a <= -180.0f) a += 360.0f;
    e[i] = a;
  }
  return WriteNumbers<3>(e, ctx);
}

Json WriteObjectPath(const GameObject* g, const WriteContext& ctx) {
  // Without a written callback nothing is filtered out, as when EditField saves the old value with
  // a default WriteContext.
  if (!g || (ctx.written && !ctx.written(*g))) return Json();
  return g->path();
}

Json WriteValue(const TransformRef& v, const WriteContext& ctx) { return WriteObjectPath(v.gameObject(), ctx); }
Json WriteValue(const Ref<GameObject>& v, const WriteContext& ctx) { return WriteObjectPath(v.get(), ctx); }

Json WriteComponentPath(const Component* c, bool firstOfItsKind, const WriteContext& ctx) {
  Json path = c ? WriteObjectPath(c->gameObject(), ctx) : Json();
  // A bare path is enough when the reader's findOn would return this component anyway.
  if (path.is_null() || firstOfItsKind) return path;
  // typeid of the object gives its dynamic type, so a reference held as a base class is written
  // with the concrete type's name, provided that type is registered.
  const ComponentType* t = TypeRegistry::Get().ComponentOf(typeid(*c));
  return t ? Json(path.get<std::string>() + ":" + t->name) : path;
}

}  // namespace engine
