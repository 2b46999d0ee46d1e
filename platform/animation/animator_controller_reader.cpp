// Reading an animator controller file: structure first, then every name a
// transition, condition or motion refers to, each problem reported at its
// JSON position so that nothing of a broken controller is ever used.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <set>

#include "platform/animation/animator_controller.h"
#include "platform/assets/reflect.h"

namespace engine {

// Friend of AnimatorController: fills its private tables.
class AnimatorControllerReader {
 public:
  static void ReadParameters(AnimatorController& c, const Json& j, LoadContext& ctx);
  static void ReadLayers(AnimatorController& c, const Json& j, LoadContext& ctx);
};

namespace {

using Type = AnimatorControllerParameterType;

bool CheckKeys(const Json& obj, std::initializer_list<const char*> allowed, const char* what,
               LoadContext& ctx) {
  if (!obj.is_object()) {
    ctx.Error(std::string("expected an object (") + what + ")");
    return false;
  }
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

struct Range {
  float lo = -kMaxFileNumber, hi = kMaxFileNumber;
  bool loOpen = false;   // lo itself not allowed
  bool hiOpen = false;   // hi itself not allowed
  const char* text = nullptr;  // how to say it, e.g. "greater than 0"
};

// Reads obj[key] as a finite number within `r` when present; false on error.
bool ReadNumber(const Json& obj, const char* key, float& out, LoadContext& ctx, const Range& r = {}) {
  if (!obj.contains(key)) return true;
  auto g = ctx.Push(key);
  const Json& v = obj[key];
  if (!v.is_number()) {
    ctx.Error("expected a number");
    return false;
  }
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > kMaxFileNumber) {
    ctx.Error("the number is out of range (at most " + NumberText(kMaxFileNumber) + " either way)");
    return false;
  }
  float f = static_cast<float>(d);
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

const Range kPositive{0.0f, kMaxFileNumber, true, false, "greater than 0"};
const Range kNonNegative{0.0f, kMaxFileNumber, false, false, "0 or more"};
const Range kUnit{0.0f, 1.0f, false, false, "between 0 and 1"};
const Range kUnitOpen{0.0f, 1.0f, false, true, "at least 0 and below 1"};

std::string Trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

// A float parameter named by obj[key]; -1 when absent or wrong (error reported).
int ReadFloatParameter(const AnimatorController& c, const Json& obj, const char* key, LoadContext& ctx) {
  if (!obj.contains(key)) return -1;
  std::string name;
  if (!ReadString(obj, key, name, ctx)) return -1;
  auto g = ctx.Push(key);
  int p = c.FindParameter(name);
  if (p < 0) {
    ctx.Error("unknown parameter \"" + name + "\"");
    return -1;
  }
  if (c.parameters()[p].type != Type::Float) {
    ctx.Error("parameter \"" + name + "\" is a " + std::string(ParameterTypeName(c.parameters()[p].type)) +
              ", not a float");
    return -1;
  }
  return p;
}

// "Speed > 0.1", "Speed < 0.1", "OnGround", "!OnGround", "ShortPass".
bool ParseCondition(const AnimatorController& c, const std::string& text, AnimatorCondition& out,
                    LoadContext& ctx) {
  std::string s = Trim(text);
  if (s.empty()) {
    ctx.Error("empty condition");
    return false;
  }
  std::string name;
  std::size_t op = s.find_first_of("<>");
  if (s[0] == '!') {
    name = Trim(std::string_view(s).substr(1));
    out.mode = AnimatorCondition::Mode::IfNot;
  } else if (op != std::string::npos) {
    name = Trim(std::string_view(s).substr(0, op));
    out.mode = s[op] == '>' ? AnimatorCondition::Mode::Greater : AnimatorCondition::Mode::Less;
    std::string num = Trim(std::string_view(s).substr(op + 1));
    char* end = nullptr;
    double d = num.empty() ? 0.0 : std::strtod(num.c_str(), &end);
    if (num.empty() || end != num.c_str() + num.size() || !std::isfinite(d) || std::fabs(d) > kMaxFileNumber) {
      ctx.Error("bad number \"" + num + "\" in condition \"" + text + "\"");
      return false;
    }
    out.threshold = static_cast<float>(d);
  } else {
    name = s;
    out.mode = AnimatorCondition::Mode::If;
  }
  int p = c.FindParameter(name);
  if (name.empty() || p < 0) {
    ctx.Error("unknown parameter \"" + name + "\" in condition \"" + text + "\"");
    return false;
  }
  out.parameter = p;
  Type t = c.parameters()[p].type;
  bool fits = false;
  switch (out.mode) {
    case AnimatorCondition::Mode::Greater:
    case AnimatorCondition::Mode::Less:
      fits = t == Type::Float;
      break;
    case AnimatorCondition::Mode::If:
      fits = t == Type::Bool || t == Type::Trigger;
      break;
    case AnimatorCondition::Mode::IfNot:
      fits = t == Type::Bool;
      break;
  }
  if (!fits) {
    const char* how = t == Type::Float     ? "a float is tested with > or <"
                      : t == Type::Trigger ? "a trigger is tested by its name alone"
                                           : "a bool is tested as \"Name\" or \"!Name\"";
    ctx.Error("condition \"" + text + "\" does not fit parameter \"" + name + "\" (" + how + ")");
    return false;
  }
  return true;
}

void ReadAxis(const AnimatorController& c, const Json& obj, const char* key, RootMotionAxis& out,
              LoadContext& ctx) {
  if (!obj.contains(key)) return;
  auto g = ctx.Push(key);
  const Json& a = obj[key];
  if (!CheckKeys(a, {"parameter", "scale", "min", "max"}, "a motion axis", ctx)) return;
  if (!a.contains("parameter")) ctx.Error("a motion axis needs a \"parameter\"");
  out.parameter = ReadFloatParameter(c, a, "parameter", ctx);
  ReadNumber(a, "scale", out.scale, ctx);
  ReadNumber(a, "min", out.min, ctx);
  ReadNumber(a, "max", out.max, ctx);
  if (out.min > out.max) ctx.Error("\"min\" is above \"max\"");
}

void ReadMotion(const AnimatorController& c, const Json& m, RootMotion& out, LoadContext& ctx) {
  if (!m.is_object()) {
    ctx.Error("expected an object (a root motion)");
    return;
  }
  std::string model = "none";
  ReadString(m, "model", model, ctx);
  if (model == "none") {
    CheckKeys(m, {"model"}, "a motion without model", ctx);
    out.model = RootMotion::Model::None;
  } else if (model == "drive") {
    out.model = RootMotion::Model::Drive;
    CheckKeys(m, {"model", "forward", "right", "turn", "maxSpeed"}, "a drive motion", ctx);
    ReadAxis(c, m, "forward", out.forward, ctx);
    ReadAxis(c, m, "right", out.right, ctx);
    ReadAxis(c, m, "turn", out.turn, ctx);
    ReadNumber(m, "maxSpeed", out.maxSpeed, ctx, kNonNegative);
  } else if (model == "lunge") {
    out.model = RootMotion::Model::Lunge;
    CheckKeys(m, {"model", "move", "turn", "turnBy", "window", "mirrorBy"}, "a lunge motion", ctx);
    if (m.contains("move")) {
      auto g = ctx.Push("move");
      Vec3 v{0.0f};
      ReadValue(v, m["move"], ctx);
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        ctx.Error("the numbers are out of range");
      else
        out.move = v;
    }
    ReadNumber(m, "turn", out.turnDegrees, ctx);
    if (m.contains("turn") && m.contains("turnBy")) ctx.Error("a lunge turns by \"turn\" or by \"turnBy\", not both");
    ReadAxis(c, m, "turnBy", out.turnBy, ctx);
    if (m.contains("window")) {
      auto g = ctx.Push("window");
      Vec2 w{0.0f, 1.0f};
      ReadValue(w, m["window"], ctx);
      if (!(w.x >= 0.0f && w.x < w.y && w.y <= 1.0f))
        ctx.Error("the window is [start, end] with 0 <= start < end <= 1");
      else {
        out.windowStart = w.x;
        out.windowEnd = w.y;
      }
    }
    out.mirrorBy = ReadFloatParameter(c, m, "mirrorBy", ctx);
  } else {
    auto g = ctx.Push("model");
    ctx.Error("unknown motion model \"" + model + "\" (models: none, drive, lunge)");
  }
}

void ReadClip(const AnimatorController& c, const Json& j, AnimationClip& out, LoadContext& ctx) {
  if (!CheckKeys(j, {"length", "loop", "motion", "events"}, "a clip", ctx)) return;
  ReadNumber(j, "length", out.length, ctx, kPositive);
  ReadBool(j, "loop", out.loop, ctx);
  if (j.contains("motion")) {
    auto g = ctx.Push("motion");
    ReadMotion(c, j["motion"], out.motion, ctx);
  }
  if (j.contains("events")) {
    auto g = ctx.Push("events");
    const Json& evs = j["events"];
    if (!evs.is_array()) {
      ctx.Error("expected an array of events");
      return;
    }
    for (std::size_t i = 0; i < evs.size(); ++i) {
      auto gi = ctx.Push(i);
      const Json& e = evs[i];
      if (!CheckKeys(e, {"time", "call", "argument"}, "an event", ctx)) continue;
      AnimationEvent ev;
      if (!e.contains("time")) ctx.Error("an event needs a \"time\"");
      ReadNumber(e, "time", ev.time, ctx, kUnit);
      if (!e.contains("call")) ctx.Error("an event needs a \"call\" (the entry point)");
      ReadString(e, "call", ev.function, ctx);
      if (e.contains("call") && ev.function.empty()) {
        auto gc = ctx.Push("call");
        ctx.Error("the entry point name is empty");
      }
      ReadString(e, "argument", ev.argument, ctx);
      out.events.push_back(std::move(ev));
    }
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
}

// What a layer's states and sub-state machines are while they are read.
struct LayerIndex {
  AnimatorControllerLayer* layer = nullptr;
  std::map<std::string, std::string, std::less<>> where;  // full path -> JSON position
  struct Machine {
    std::vector<int> states;  // every state inside, nested ones too
    int defaultState = -1;
  };
  std::map<std::string, Machine, std::less<>> machines;

  // A state or a machine (its default state); -1 when unknown.
  int Resolve(std::string_view path) const {
    int s = layer->FindState(path);
    if (s >= 0) return s;
    auto m = machines.find(path);
    return m == machines.end() ? -1 : m->second.defaultState;
  }
  // Every state a path covers: the state itself, or all of a machine's.
  std::vector<int> Cover(std::string_view path) const {
    int s = layer->FindState(path);
    if (s >= 0) return {s};
    auto m = machines.find(path);
    return m == machines.end() ? std::vector<int>{} : m->second.states;
  }
};

bool CheckName(const std::string& name, LoadContext& ctx) {
  if (name.empty()) {
    ctx.Error("a state or machine needs a non-empty \"name\"");
    return false;
  }
  if (name.find('.') != std::string::npos || name == "any") {
    ctx.Error("\"" + name + "\" cannot be a name (no dots; \"any\" is reserved)");
    return false;
  }
  return true;
}

void ReadState(const AnimatorController& c, const Json& j, const std::string& prefix, LayerIndex& li,
               std::vector<int>& collected, LoadContext& ctx);

bool Claim(LayerIndex& li, const std::string& path, LoadContext& ctx) {
  auto it = li.where.find(path);
  if (it != li.where.end()) {
    ctx.Error("duplicate state path \"" + path + "\" (also at " + it->second + ")");
    return false;
  }
  li.where.emplace(path, ctx.where());
  return true;
}

void ReadStates(const AnimatorController& c, const Json& list, const std::string& prefix, LayerIndex& li,
                std::vector<int>& collected, LoadContext& ctx) {
  if (!list.is_array()) {
    ctx.Error("expected an array of states");
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto g = ctx.Push(i);
    ReadState(c, list[i], prefix, li, collected, ctx);
  }
}

void ReadMachine(const AnimatorController& c, const Json& j, const std::string& prefix, LayerIndex& li,
                 std::vector<int>& collected, LoadContext& ctx) {
  CheckKeys(j, {"machine", "default", "states"}, "a sub-state machine", ctx);
  std::string name;
  {
    auto g = ctx.Push("machine");
    if (!j["machine"].is_string()) {
      ctx.Error("expected a string (the machine's name)");
      return;
    }
    name = j["machine"].get<std::string>();
    if (!CheckName(name, ctx)) return;
  }
  std::string path = prefix + name;
  if (!Claim(li, path, ctx)) return;
  std::vector<int> inside;
  if (j.contains("states")) {
    auto g = ctx.Push("states");
    ReadStates(c, j["states"], path + ".", li, inside, ctx);
  }
  LayerIndex::Machine m;
  m.states = inside;
  if (j.contains("default")) {
    auto g = ctx.Push("default");
    std::string d;
    ReadValue(d, j["default"], ctx);
    m.defaultState = li.Resolve(path + "." + d);
    if (!d.empty() && m.defaultState < 0) ctx.Error("machine \"" + path + "\" has no state \"" + d + "\"");
  } else if (!inside.empty()) {
    m.defaultState = inside.front();
  }
  if (inside.empty()) ctx.Error("machine \"" + path + "\" has no states");
  li.machines.emplace(path, std::move(m));
  collected.insert(collected.end(), inside.begin(), inside.end());
}

void ReadState(const AnimatorController& c, const Json& j, const std::string& prefix, LayerIndex& li,
               std::vector<int>& collected, LoadContext& ctx) {
  if (j.is_object() && j.contains("machine")) {
    ReadMachine(c, j, prefix, li, collected, ctx);
    return;
  }
  if (!CheckKeys(j, {"name", "speed", "speedParameter", "clip"}, "a state", ctx)) return;
  AnimatorState s;
  {
    if (!j.contains("name")) {
      ctx.Error("a state needs a \"name\"");
      return;
    }
    auto g = ctx.Push("name");
    if (!j["name"].is_string()) {
      ctx.Error("expected a string");
      return;
    }
    s.name = j["name"].get<std::string>();
    if (!CheckName(s.name, ctx)) return;
  }
  s.fullPath = prefix + s.name;
  if (!Claim(li, s.fullPath, ctx)) return;
  s.nameHash = AnimatorStringToHash(s.name);
  s.fullPathHash = AnimatorStringToHash(s.fullPath);
  ReadNumber(j, "speed", s.speed, ctx, kNonNegative);
  s.speedParameter = ReadFloatParameter(c, j, "speedParameter", ctx);
  if (j.contains("clip")) {
    auto g = ctx.Push("clip");
    ReadClip(c, j["clip"], s.clip, ctx);
  }
  collected.push_back(static_cast<int>(li.layer->states.size()));
  li.layer->states.push_back(std::move(s));
}

// The state paths named by a string or an array of strings.
std::vector<std::string> ReadPaths(const Json& v, LoadContext& ctx) {
  std::vector<std::string> out;
  if (v.is_string()) {
    out.push_back(v.get<std::string>());
  } else if (v.is_array()) {
    for (std::size_t i = 0; i < v.size(); ++i) {
      auto g = ctx.Push(i);
      if (v[i].is_string())
        out.push_back(v[i].get<std::string>());
      else
        ctx.Error("expected the path of a state (a string)");
    }
  } else {
    ctx.Error("expected the path of a state, or an array of them");
  }
  return out;
}

void ReadTransition(const AnimatorController& c, const Json& j, LayerIndex& li, LoadContext& ctx) {
  if (!CheckKeys(j, {"from", "to", "conditions", "exitTime", "duration", "offset", "notFrom", "toSelf"},
                 "a transition", ctx))
    return;
  AnimatorTransition t;
  bool ok = true;
  if (!j.contains("to")) {
    ctx.Error("a transition needs a \"to\"");
    ok = false;
  } else {
    auto g = ctx.Push("to");
    std::string to;
    ReadValue(to, j["to"], ctx);
    t.destination = li.Resolve(to);
    if (t.destination < 0) {
      ctx.Error("unknown target state \"" + to + "\"");
      ok = false;
    }
  }
  if (j.contains("conditions")) {
    auto g = ctx.Push("conditions");
    const Json& cs = j["conditions"];
    if (!cs.is_array()) {
      ctx.Error("expected an array of conditions");
      ok = false;
    } else {
      for (std::size_t i = 0; i < cs.size(); ++i) {
        auto gi = ctx.Push(i);
        AnimatorCondition cond;
        if (!cs[i].is_string()) {
          ctx.Error("a condition is a string such as \"Speed > 0.1\", \"OnGround\" or \"!OnGround\"");
          ok = false;
        } else if (ParseCondition(c, cs[i].get<std::string>(), cond, ctx)) {
          t.conditions.push_back(cond);
        } else {
          ok = false;
        }
      }
    }
  }
  if (j.contains("exitTime")) {
    t.hasExitTime = true;
    ok = ReadNumber(j, "exitTime", t.exitTime, ctx, kNonNegative) && ok;
  }
  ok = ReadNumber(j, "duration", t.duration, ctx, kNonNegative) && ok;
  ok = ReadNumber(j, "offset", t.offset, ctx, kUnitOpen) && ok;
  ok = ReadBool(j, "toSelf", t.canTransitionToSelf, ctx) && ok;

  std::vector<std::string> from;
  if (!j.contains("from")) {
    ctx.Error("a transition needs a \"from\" (a state, a machine, a list of them, or \"any\")");
    ok = false;
  } else {
    auto g = ctx.Push("from");
    from = ReadPaths(j["from"], ctx);
  }
  bool any = from.size() == 1 && from[0] == "any";
  if (!any && (j.contains("notFrom") || j.contains("toSelf"))) {
    ctx.Error("\"notFrom\" and \"toSelf\" belong to transitions from \"any\"");
    ok = false;
  }
  if (any && t.hasExitTime) {
    ctx.Error("a transition from \"any\" has no exit time");
    ok = false;
  }
  if (t.conditions.empty() && !t.hasExitTime && ok) {
    ctx.Error("a transition needs conditions or an exit time (else it would fire every frame)");
    ok = false;
  }
  if (any && j.contains("notFrom")) {
    auto g = ctx.Push("notFrom");
    for (const auto& p : ReadPaths(j["notFrom"], ctx)) {
      std::vector<int> cover = li.Cover(p);
      if (cover.empty()) {
        ctx.Error("unknown state \"" + p + "\"");
        ok = false;
      }
      t.notFrom.insert(t.notFrom.end(), cover.begin(), cover.end());
    }
    std::sort(t.notFrom.begin(), t.notFrom.end());
  }
  if (any) {
    if (ok) li.layer->anyStateTransitions.push_back(t);
    return;
  }
  std::vector<int> sources;
  {
    auto g = ctx.Push("from");
    for (const auto& p : from) {
      std::vector<int> cover = li.Cover(p);
      if (cover.empty()) {
        ctx.Error(p == "any" ? "\"any\" stands alone, not in a list" : "unknown source state \"" + p + "\"");
        ok = false;
      }
      sources.insert(sources.end(), cover.begin(), cover.end());
    }
  }
  if (!ok) return;
  for (int s : sources) li.layer->states[s].transitions.push_back(t);
}

void ReadLayer(const AnimatorController& c, const Json& j, std::size_t index, AnimatorControllerLayer& layer,
               LoadContext& ctx) {
  if (!CheckKeys(j, {"index", "name", "weight", "default", "states", "transitions"}, "a layer", ctx)) return;
  if (j.contains("index")) {
    auto g = ctx.Push("index");
    if (!j["index"].is_number_integer() || j["index"].get<long long>() != static_cast<long long>(index))
      ctx.Error("layers are numbered in order: this one is layer " + std::to_string(index));
  }
  layer.name = "Layer " + std::to_string(index);
  ReadString(j, "name", layer.name, ctx);
  ReadNumber(j, "weight", layer.defaultWeight, ctx, kUnit);
  LayerIndex li;
  li.layer = &layer;
  std::vector<int> all;
  if (j.contains("states")) {
    auto g = ctx.Push("states");
    ReadStates(c, j["states"], "", li, all, ctx);
  }
  if (j.contains("default")) {
    auto g = ctx.Push("default");
    std::string d;
    ReadValue(d, j["default"], ctx);
    layer.defaultState = li.Resolve(d);
    if (layer.defaultState < 0) ctx.Error("unknown default state \"" + d + "\"");
  } else if (!layer.states.empty()) {
    layer.defaultState = 0;
  }
  if (j.contains("transitions")) {
    auto g = ctx.Push("transitions");
    const Json& ts = j["transitions"];
    if (!ts.is_array()) {
      ctx.Error("expected an array of transitions");
      return;
    }
    for (std::size_t i = 0; i < ts.size(); ++i) {
      auto gi = ctx.Push(i);
      ReadTransition(c, ts[i], li, ctx);
    }
  }
}

}  // namespace

void AnimatorControllerReader::ReadParameters(AnimatorController& c, const Json& j, LoadContext& ctx) {
  if (!j.is_array()) {
    ctx.Error("expected an array of parameters");
    return;
  }
  std::map<int, std::string> byHash;
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto g = ctx.Push(i);
    const Json& pj = j[i];
    if (!CheckKeys(pj, {"name", "type", "default"}, "a parameter", ctx)) continue;
    AnimatorControllerParameter p;
    if (!pj.contains("name") || !pj["name"].is_string() || pj["name"].get<std::string>().empty()) {
      ctx.Error("a parameter needs a non-empty \"name\"");
      continue;
    }
    p.name = pj["name"].get<std::string>();
    p.nameHash = AnimatorStringToHash(p.name);
    std::string type;
    if (!pj.contains("type")) ctx.Error("parameter \"" + p.name + "\" needs a \"type\" (float, bool or trigger)");
    ReadString(pj, "type", type, ctx);
    if (type == "float") {
      p.type = Type::Float;
      ReadNumber(pj, "default", p.defaultFloat, ctx);
    } else if (type == "bool" || type == "trigger") {
      p.type = type == "bool" ? Type::Bool : Type::Trigger;
      ReadBool(pj, "default", p.defaultBool, ctx);
    } else {
      if (!type.empty()) {
        auto gt = ctx.Push("type");
        ctx.Error("unknown parameter type \"" + type + "\" (float, bool or trigger)");
      }
      continue;
    }
    auto [it, fresh] = byHash.emplace(p.nameHash, p.name);
    if (!fresh) {
      ctx.Error(it->second == p.name ? "duplicate parameter \"" + p.name + "\""
                                     : "parameters \"" + p.name + "\" and \"" + it->second +
                                           "\" have the same hash: rename one");
      continue;
    }
    c.hashes_.push_back(p.nameHash);
    c.parameters_.push_back(std::move(p));
  }
}

void AnimatorControllerReader::ReadLayers(AnimatorController& c, const Json& j, LoadContext& ctx) {
  if (!j.is_array()) {
    ctx.Error("expected an array of layers");
    return;
  }
  std::vector<AnimatorControllerLayer> layers(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto g = ctx.Push(i);
    ReadLayer(c, j[i], i, layers[i], ctx);
  }
  c.layers_ = std::move(layers);
}

void AnimatorController::Reflect(TypeBuilder<AnimatorController>& b) {
  b.Custom("parameters",
           [](AnimatorController& c, const Json& j, LoadContext& ctx) {
             AnimatorControllerReader::ReadParameters(c, j, ctx);
           })
      .Custom("layers",
              [](AnimatorController& c, const Json& j, LoadContext& ctx) {
                // Layers name parameters, which may come later in the file.
                ctx.Defer([&c, copy = j](LoadContext& d) { AnimatorControllerReader::ReadLayers(c, copy, d); });
              })
      .Custom("description", [](AnimatorController&, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) ctx.Error("expected a string");
      });
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& file) {
  LoadContext ctx(file, nullptr, nullptr);
  auto c = std::make_shared<AnimatorController>();
  if (!j.is_object()) {
    ctx.Error("an animator controller is a JSON object");
    ctx.ThrowIfErrors();
  }
  if (j.contains("type") && j["type"] != kTypeName) {
    auto g = ctx.Push("type");
    ctx.Error(std::string("expected \"") + kTypeName + "\"");
  }
  RecordOf<AnimatorController>().ReadFields(c.get(), j, ctx, {"type"});
  ctx.RunDeferred();
  ctx.ThrowIfErrors();
  return c;
}

}  // namespace engine
