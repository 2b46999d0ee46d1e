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
#include "platform/animation/json_fields.h"
#include "platform/animation/motion_reader.h"
#include "platform/assets/reflect.h"

namespace engine {

// Friend of AnimatorController: fills its private tables.
class AnimatorControllerReader {
 public:
  // Has to run before ReadLayers, because speed parameters and conditions are looked up in the
  // table it fills.
  static void ReadParameters(AnimatorController& c, const Json& j, LoadContext& ctx);
  static void ReadLayers(AnimatorController& c, const Json& j, LoadContext& ctx);
  // Hands out the private pointer by reference, so that the free functions below can fill it, from
  // the file's own key or while a motion is read.
  static std::shared_ptr<Skeleton>& SkeletonOf(AnimatorController& c) { return c.skeleton_; }
};

namespace {

using Type = AnimatorControllerParameterType;
using namespace animjson;

// Blank text gives an empty string, as the two ends stop where they meet. The cast to unsigned
// char is needed because isspace is undefined for negative values.
std::string Trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

// A float parameter named by obj[key]; -1 when absent or wrong (error reported).
int ReadFloatParameter(const AnimatorController& c, const Json& obj, const char* key, LoadContext& ctx) {
  // An absent key is no error: the state simply has no parameter multiplying its speed.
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
bool ParseCondition(const AnimatorController& c, const std::string& text, AnimatorCondition& out, LoadContext& ctx) {
  // The form is picked from the text, the name is looked up, and then the parameter's type must
  // suit the form. On failure the error is already reported and out may be half filled, so callers
  // drop it.
  std::string s = Trim(text);
  if (s.empty()) {
    ctx.Error("empty condition");
    return false;
  }
  std::string name;
  std::size_t op = s.find_first_of("<>");
  // The exclamation mark is tested before the operator, so "!Speed > 1" is taken as a negation and
  // looks for a parameter named "Speed > 1".
  if (s[0] == '!') {
    name = Trim(std::string_view(s).substr(1));
    out.mode = AnimatorCondition::Mode::IfNot;
  } else if (op != std::string::npos) {
    name = Trim(std::string_view(s).substr(0, op));
    out.mode = s[op] == '>' ? AnimatorCondition::Mode::Greater : AnimatorCondition::Mode::Less;
    std::string num = Trim(std::string_view(s).substr(op + 1));
    char* end = nullptr;
    double d = num.empty() ? 0.0 : std::strtod(num.c_str(), &end);
    // The number must use up the whole text, so "0.1x" is refused. Empty text needs its own test:
    // strtod would stop at its start, which is also its end, and pass it as 0.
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
  // A lone "!" or a text such as "> 1" leaves the name empty and is refused here along with
  // unknown names.
  if (name.empty() || p < 0) {
    ctx.Error("unknown parameter \"" + name + "\" in condition \"" + text + "\"");
    return false;
  }
  out.parameter = p;
  Type t = c.parameters()[p].type;
  bool fits = false;
  switch (out.mode) {
    case AnimatorCondition::Mode::Greater:
    case AnimatorCondition::Mode::Less: fits = t == Type::Float; break;
    case AnimatorCondition::Mode::If: fits = t == Type::Bool || t == Type::Trigger; break;
    case AnimatorCondition::Mode::IfNot: fits = t == Type::Bool; break;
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

// What a layer's states and sub-state machines are while they are read.
struct LayerIndex {
  // Not owned. States are referred to by index throughout, since the vector may move its elements
  // while it is still growing.
  AnimatorControllerLayer* layer = nullptr;
  std::map<std::string, std::string, std::less<>> where;  // full path -> JSON position
  // Indexes here count within the whole layer, not within the machine.
  struct Machine {
    std::vector<int> states;  // every state inside, nested ones too
    int defaultState = -1;
  };
  std::map<std::string, Machine, std::less<>> machines;

  // A state or a machine (its default state); -1 when unknown.
  int Resolve(std::string_view path) const {
    // A path never names both a state and a machine, because Claim keeps them in one map. With a
    // machine "Fall" whose default is "Land", both "Fall" and "Fall.Land" resolve to the same
    // index.
    int s = layer->FindState(path);
    if (s >= 0) return s;
    auto m = machines.find(path);
    return m == machines.end() ? -1 : m->second.defaultState;
  }
  // Every state a path covers: the state itself, or all of a machine's.
  std::vector<int> Cover(std::string_view path) const {
    // Unlike Resolve, a machine yields all its states here: leaving "Fall" means leaving whichever
    // of them is playing, while entering it needs just one.
    int s = layer->FindState(path);
    if (s >= 0) return {s};
    auto m = machines.find(path);
    return m == machines.end() ? std::vector<int>{} : m->second.states;
  }
};

// The dot separates the parts of a full path, so a state named "Fall.Land" could not be told from
// "Land" inside the machine "Fall". The word "any" has to stay free for the source of any-state
// transitions.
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

// Declared ahead because machines nest: ReadStates calls ReadState, which passes a machine on to
// ReadMachine, which calls ReadStates for the states inside.
void ReadState(AnimatorController& c, const Json& j, const std::string& prefix, LayerIndex& li,
               std::vector<int>& collected, LoadContext& ctx);

// Reserves a full path for one state or machine of the layer and remembers its position, so that a
// later duplicate can point back to it. Callers drop the entry when this returns false.
bool Claim(LayerIndex& li, const std::string& path, LoadContext& ctx) {
  auto it = li.where.find(path);
  if (it != li.where.end()) {
    ctx.Error("duplicate state path \"" + path + "\" (also at " + it->second + ")");
    return false;
  }
  li.where.emplace(path, ctx.where());
  return true;
}

void ReadStates(AnimatorController& c, const Json& list, const std::string& prefix, LayerIndex& li,
                std::vector<int>& collected, LoadContext& ctx) {
  // The prefix is empty at the top of a layer and otherwise ends in a dot. The indexes of all
  // states read, nested ones included, are appended to collected.
  if (!list.is_array()) {
    ctx.Error("expected an array of states");
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto g = ctx.Push(i);
    ReadState(c, list[i], prefix, li, collected, ctx);
  }
}

void ReadMachine(AnimatorController& c, const Json& j, const std::string& prefix, LayerIndex& li,
                 std::vector<int>& collected, LoadContext& ctx) {
  // The result is not tested: ReadState has already found an object with a "machine" key, and
  // going on lets the problems further in be reported as well.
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
  // Gathered apart from the caller's list, because this machine needs to know its own states; they
  // join the caller's list at the end, which is how an outer machine comes to cover nested ones.
  std::vector<int> inside;
  if (j.contains("states")) {
    auto g = ctx.Push("states");
    ReadStates(c, j["states"], path + ".", li, inside, ctx);
  }
  LayerIndex::Machine m;
  // Copied rather than moved, since inside is still read below for the default, the empty check
  // and the caller's list.
  m.states = inside;
  if (j.contains("default")) {
    auto g = ctx.Push("default");
    std::string d;
    ReadValue(d, j["default"], ctx);
    // The name is relative to this machine: "Land" in "Fall" looks up "Fall.Land". It may also
    // name a nested machine, which is already in the index because its states were read first.
    m.defaultState = li.Resolve(path + "." + d);
    if (!d.empty() && m.defaultState < 0) ctx.Error("machine \"" + path + "\" has no state \"" + d + "\"");
  } else if (!inside.empty()) {
    // The first state in file order is taken, even if it lies in a nested machine that names
    // another state as its default.
    m.defaultState = inside.front();
  }
  if (inside.empty()) ctx.Error("machine \"" + path + "\" has no states");
  li.machines.emplace(path, std::move(m));
  collected.insert(collected.end(), inside.begin(), inside.end());
}

void ReadState(AnimatorController& c, const Json& j, const std::string& prefix, LayerIndex& li,
               std::vector<int>& collected, LoadContext& ctx) {
  if (j.is_object() && j.contains("machine")) {
    ReadMachine(c, j, prefix, li, collected, ctx);
    return;
  }
  if (!CheckKeys(j, {"name", "speed", "speedParameter", "motion"}, "a state", ctx)) return;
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
  // A duplicate is dropped before it gets an index, so the path map and the state list stay in
  // step.
  if (!Claim(li, s.fullPath, ctx)) return;
  s.nameHash = AnimatorStringToHash(s.name);
  s.fullPathHash = AnimatorStringToHash(s.fullPath);
  ReadNumber(j, "speed", s.speed, ctx, kNonNegative);
  s.speedParameter = ReadFloatParameter(c, j, "speedParameter", ctx);
  if (j.contains("motion")) {
    auto g = ctx.Push("motion");
    // The skeleton goes in by reference because the clips may supply it when the file names none.
    // Masks therefore wait until every layer's motions have been read.
    ReadMotion(c, j["motion"], AnimatorControllerReader::SkeletonOf(c), s.motion, ctx);
  }
  // The size before the push is the index this state is about to get, so these two lines must keep
  // their order.
  collected.push_back(static_cast<int>(li.layer->states.size()));
  li.layer->states.push_back(std::move(s));
}

// The state paths named by a string or an array of strings.
std::vector<std::string> ReadPaths(const Json& v, LoadContext& ctx) {
  // An entry that is not a string is reported and left out, so the result can be shorter than the
  // array in the file.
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
  if (!CheckKeys(j, {"from", "to", "conditions", "exitTime", "duration", "offset", "notFrom", "toSelf"}, "a transition",
                 ctx))
    return;
  AnimatorTransition t;
  // Reading goes on after an error so that one load reports as many problems as it can. The flag
  // only decides at the end whether the transition is stored.
  bool ok = true;
  if (!j.contains("to")) {
    ctx.Error("a transition needs a \"to\"");
    ok = false;
  } else {
    auto g = ctx.Push("to");
    std::string to;
    ReadValue(to, j["to"], ctx);
    // A machine as target stands for its default state, so a transition to "Fall" stores the index
    // of the state that machine starts in.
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
    // The read stands to the left of the && so that it still runs, and reports its own errors,
    // when something earlier has already failed.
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
  // A list holding just "any" counts too. Mixed with other paths it is treated as a plain path,
  // which no state can have because CheckName reserves the word, and so it is reported further
  // down.
  bool any = from.size() == 1 && from[0] == "any";
  // The mere presence of the keys is tested, so even "toSelf": false is refused on an ordinary
  // transition.
  if (!any && (j.contains("notFrom") || j.contains("toSelf"))) {
    ctx.Error("\"notFrom\" and \"toSelf\" belong to transitions from \"any\"");
    ok = false;
  }
  // An exit time is measured in the source state's own normalized time, and here there is no one
  // source to measure it in.
  if (any && t.hasExitTime) {
    ctx.Error("a transition from \"any\" has no exit time");
    ok = false;
  }
  // Tested only while all is well: a condition that failed to parse also leaves the list empty,
  // and this second message would then mislead.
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
    // Leaves the indexes in ascending order. One that is covered twice, as by "Fall" and
    // "Fall.Land" together, also appears twice.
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
        // Reached with "any" only when it stands beside other paths, since a lone one was handled
        // above.
        ctx.Error(p == "any" ? "\"any\" stands alone, not in a list" : "unknown source state \"" + p + "\"");
        ok = false;
      }
      sources.insert(sources.end(), cover.begin(), cover.end());
    }
  }
  if (!ok) return;
  // Each source state gets its own copy: leaving a machine of three states adds three transitions.
  // Appending keeps the file's order, which is the order of priority.
  for (int s : sources) li.layer->states[s].transitions.push_back(t);
}

void ReadLayer(AnimatorController& c, const Json& j, std::size_t index, AnimatorControllerLayer& layer,
               LoadContext& ctx) {
  if (!CheckKeys(j, {"index", "name", "weight", "blending", "mask", "default", "states", "transitions"}, "a layer",
                 ctx))
    return;
  // The index is optional and changes nothing; it only has to agree with the layer's place in the
  // array, so that the third layer may say 2 and no other number.
  if (j.contains("index")) {
    auto g = ctx.Push("index");
    if (!j["index"].is_number_integer() || j["index"].get<long long>() != static_cast<long long>(index))
      ctx.Error("layers are numbered in order: this one is layer " + std::to_string(index));
  }
  // Set before the read, so that a layer without a name still has one, such as "Layer 2" for the
  // third.
  layer.name = "Layer " + std::to_string(index);
  ReadString(j, "name", layer.name, ctx);
  ReadNumber(j, "weight", layer.defaultWeight, ctx, kUnit);
  std::string blending = "override";
  ReadString(j, "blending", blending, ctx);
  if (blending == "additive") {
    layer.blending = AnimatorControllerLayer::Blending::Additive;
  } else if (blending != "override") {
    auto g = ctx.Push("blending");
    ctx.Error("unknown blending \"" + blending + "\" (override or additive)");
  }
  if (j.contains("mask")) {
    auto g = ctx.Push("mask");
    // Only the names are kept for now; ReadLayers turns them into weights per bone once the
    // skeleton is known.
    ReadValue(layer.maskBones, j["mask"], ctx);
    if (layer.maskBones.empty()) ctx.Error("a mask names at least one bone (leave it out to pose them all)");
  }
  LayerIndex li;
  li.layer = &layer;
  std::vector<int> all;
  if (j.contains("states")) {
    auto g = ctx.Push("states");
    // States come before the default and the transitions, which look up paths in the index this
    // fills. A transition can therefore name a state wherever it stands in the list.
    ReadStates(c, j["states"], "", li, all, ctx);
  }
  if (j.contains("default")) {
    auto g = ctx.Push("default");
    std::string d;
    ReadValue(d, j["default"], ctx);
    // This may be the path of a machine, in which case the layer starts in that machine's default
    // state.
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
  // Later look-ups compare hashes alone, so two parameters sharing a hash could not be told apart.
  // The names are kept to tell a repeated name from a true collision in the error.
  std::map<int, std::string> byHash;
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto g = ctx.Push(i);
    const Json& pj = j[i];
    // A bad entry is skipped whole and the loop goes on, so the remaining parameters are still
    // read and checked.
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
    // An existing entry is not overwritten by emplace, so after a clash the iterator leads to the
    // name that came first.
    auto [it, fresh] = byHash.emplace(p.nameHash, p.name);
    if (!fresh) {
      ctx.Error(it->second == p.name
                    ? "duplicate parameter \"" + p.name + "\""
                    : "parameters \"" + p.name + "\" and \"" + it->second + "\" have the same hash: rename one");
      continue;
    }
    // Both lists grow together, and skipped entries reach neither, which keeps a position in one
    // valid in the other.
    c.hashes_.push_back(p.nameHash);
    c.parameters_.push_back(std::move(p));
  }
  // Built once, after the last parameter. Until then the table is empty and each look-up answers
  // -1.
  c.IndexParameters();
}

void AnimatorControllerReader::ReadLayers(AnimatorController& c, const Json& j, LoadContext& ctx) {
  if (!j.is_array()) {
    ctx.Error("expected an array of layers");
    return;
  }
  // Sized in advance and filled in place, so that the layer each reader points to does not move
  // while it is being read.
  std::vector<AnimatorControllerLayer> layers(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto g = ctx.Push(i);
    ReadLayer(c, j[i], i, layers[i], ctx);
  }
  // Masks name bones of the skeleton, known once every clip is read.
  for (std::size_t i = 0; i < layers.size(); ++i) {
    AnimatorControllerLayer& L = layers[i];
    // The weights stay empty too, which stands for a layer that poses all bones.
    if (L.maskBones.empty()) continue;
    auto g = ctx.Push(i);
    auto gm = ctx.Push("mask");
    if (!c.skeleton_) {
      ctx.Error("a mask needs the controller's \"skeleton\" (or clips that pose one)");
      continue;
    }
    // Bones start at 0, and each name then raises its part of the skeleton to 1.
    L.mask.assign(static_cast<std::size_t>(c.skeleton_->boneCount()), 0.0f);
    for (std::size_t k = 0; k < L.maskBones.size(); ++k) {
      int root = c.skeleton_->FindBone(L.maskBones[k]);
      if (root < 0) {
        auto gk = ctx.Push(k);
        ctx.Error("the skeleton has no bone \"" + L.maskBones[k] + "\"");
        continue;
      }
      // The bone and all below it are switched on. Names whose parts overlap do no harm, since the
      // weight is set to 1 and not added up.
      for (int b = 0; b < c.skeleton_->boneCount(); ++b)
        if (c.skeleton_->IsWithin(b, root)) L.mask[static_cast<std::size_t>(b)] = 1.0f;
    }
  }
  c.layers_ = std::move(layers);
}

// The handler for the layers only queues its work, so parameters and skeleton are in place
// whatever the order of keys in the file. The queued call has its own copy of the JSON but refers
// to the controller itself, which must stay alive until the deferred work has run.
void AnimatorController::Reflect(TypeBuilder<AnimatorController>& b) {
  b.Custom("skeleton",
           [](AnimatorController& c, const Json& j, LoadContext& ctx) {
             if (!ctx.assets()) {
               ctx.Error("asset references cannot be resolved here");
               return;
             }
             ReadValue(AnimatorControllerReader::SkeletonOf(c), j, ctx);
           })
      .Custom("parameters", [](AnimatorController& c, const Json& j,
                               LoadContext& ctx) { AnimatorControllerReader::ReadParameters(c, j, ctx); })
      .Custom("layers",
              [](AnimatorController& c, const Json& j, LoadContext& ctx) {
                // Layers name parameters, which may come later in the file.
                ctx.Defer([&c, copy = j](LoadContext& d) { AnimatorControllerReader::ReadLayers(c, copy, d); });
              })
      .Custom("description", [](AnimatorController&, const Json& j, LoadContext& ctx) {
        // The text is checked and then dropped; nothing of it is kept in the controller.
        if (!j.is_string()) ctx.Error("expected a string");
      });
}

// Fields first, then the deferred layers, then the throw: this order lets a single exception carry
// the problems of both passes, and no controller is returned if there was one.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& file) {
  LoadContext ctx(file, nullptr, nullptr);
  auto c = std::make_shared<AnimatorController>();
  if (!j.is_object()) {
    ctx.Error("an animator controller is a JSON object");
    // Always throws here, as an error has just been added, so the field reading below is sure of
    // an object.
    ctx.ThrowIfErrors();
  }
  // The type may be left out, but if present it must match. It is also passed to ReadFields below,
  // because Reflect registers no field of that name.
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
