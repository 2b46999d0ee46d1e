/*
 * Checks and reads single values and arrays from JSON into plain variables, leaving defaults to
 * the caller. Failures are recorded in the LoadContext and returned as false, so a caller can go
 * on and gather further errors. The keyed readers and the list readers push their key or index
 * first, and ReadFinite, at the bottom of the number readers, reports at whatever position is
 * current.
 */
#include "platform/animation/json_fields.h"

#include <cmath>

namespace engine::animjson {

bool CheckKeys(const Json& obj, std::initializer_list<const char*> allowed, const char* what, LoadContext& ctx) {
  if (!obj.is_object()) {
    ctx.Error(std::string("expected an object (") + what + ")");
    return false;
  }
  // Unknown keys are recorded but the result stays true: false means only that there is no object
  // to read from.
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (ok) continue;
    std::string list;
    for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
    auto g = ctx.Push(it.key());
    ctx.Error("unknown key \"" + it.key() + "\" of " + what + " (keys: " + list + ")");
  }
  return true;
}

bool ReadFinite(const Json& v, float& out, LoadContext& ctx) {
  if (!v.is_number()) {
    ctx.Error("expected a number");
    return false;
  }
  double d = v.get<double>();
  // Tested as a double, before the cast could lose the excess in a float.
  if (!std::isfinite(d) || std::fabs(d) > kMaxFileNumber) {
    ctx.Error("the number is out of range (at most " + NumberText(kMaxFileNumber) + " either way)");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

bool ReadNumber(const Json& obj, const char* key, float& out, LoadContext& ctx, const Range& r) {
  // An absent key counts as success and leaves out untouched, so the caller's preset value stands.
  if (!obj.contains(key)) return true;
  auto g = ctx.Push(key);
  float f = 0.0f;
  if (!ReadFinite(obj[key], f, ctx)) return false;
  // With kUnitOpen, 0 passes because only f < 0 is bad, while 1 fails on f >= 1. A refused number
  // stays in f and never reaches out.
  bool bad = (r.loOpen ? f <= r.lo : f < r.lo) || (r.hiOpen ? f >= r.hi : f > r.hi);
  if (bad) {
    ctx.Error(std::string("the number must be ") + (r.text ? r.text : "in range"));
    return false;
  }
  out = f;
  return true;
}

bool ReadBool(const Json& obj, const char* key, bool& out, LoadContext& ctx) {
  if (!obj.contains(key)) return true;
  auto g = ctx.Push(key);
  if (!obj[key].is_boolean()) {
    ctx.Error("expected true or false");
    return false;
  }
  out = obj[key].get<bool>();
  return true;
}

bool ReadString(const Json& obj, const char* key, std::string& out, LoadContext& ctx) {
  if (!obj.contains(key)) return true;
  auto g = ctx.Push(key);
  if (!obj[key].is_string()) {
    ctx.Error("expected a string");
    return false;
  }
  out = obj[key].get<std::string>();
  return true;
}

bool ReadFinite3(const Json& v, Vec3& out, LoadContext& ctx) {
  if (!v.is_array() || v.size() != 3) {
    ctx.Error("expected three numbers [x, y, z]");
    return false;
  }
  bool ok = true;
  for (int i = 0; i < 3; ++i) {
    auto g = ctx.Push(static_cast<std::size_t>(i));
    // Reading comes before && ok, so the remaining numbers are still checked after a bad one.
    ok = ReadFinite(v[static_cast<std::size_t>(i)], out[i], ctx) && ok;
  }
  return ok;
}

bool ReadFiniteList(const Json& v, std::vector<float>& out, LoadContext& ctx) {
  out.clear();
  if (!v.is_array()) {
    ctx.Error("expected an array of numbers");
    return false;
  }
  bool ok = true;
  // Sized to the whole array, so positions match the file even where an element was refused.
  out.resize(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    auto g = ctx.Push(i);
    ok = ReadFinite(v[i], out[i], ctx) && ok;
  }
  return ok;
}

bool ReadFinite3List(const Json& v, std::vector<Vec3>& out, LoadContext& ctx) {
  out.clear();
  if (!v.is_array()) {
    ctx.Error("expected an array of [x, y, z]");
    return false;
  }
  bool ok = true;
  out.resize(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    auto g = ctx.Push(i);
    ok = ReadFinite3(v[i], out[i], ctx) && ok;
  }
  return ok;
}

}  // namespace engine::animjson
