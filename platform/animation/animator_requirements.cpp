/*
 * Keeps one process-wide table of the parameters and states that component types ask of an
 * animator, and tests a controller against it for a given object. Registrations fill the table by
 * component name. The check first walks the clip events of the controller, which need no
 * registration, and then the table entries of the components that the object carries. A
 * requirement counts only in checks made after it was registered. Problems are gathered as
 * sentences instead of stopping at the first, and an empty list means that the controller fits.
 */
#include "platform/animation/animator_requirements.h"

#include <cstdio>
#include <map>
#include <set>

#include "platform/assets/reflect.h"
#include "platform/core/gameobject.h"

namespace engine {
namespace {

struct Needs {
  std::vector<std::pair<std::string, AnimatorControllerParameterType>> parameters;
  std::vector<std::pair<int, std::string>> states;
};

// The map is built on first use, so a registration made from another file's static initializer
// finds it ready.
std::map<std::string, Needs, std::less<>>& Table() {
  static std::map<std::string, Needs, std::less<>> t;
  return t;
}

// The exact type name is compared first, which works even when the registry does not know the
// component. The registry's type then lets a subtype satisfy a requirement registered for its
// base.
bool Carries(const GameObject& object, const std::string& component) {
  const ComponentType* wanted = TypeRegistry::Get().FindComponent(component);
  for (const auto& c : object.components()) {
    if (!c->alive()) continue;
    if (c->type() && c->type()->name == component) return true;
    if (wanted && wanted->isInstance(*c)) return true;
  }
  return false;
}

// %g drops trailing zeros: 0.5 prints as 0.5, where std::to_string would give 0.500000.
std::string FormatTime(float t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(t));
  return buf;
}

}  // namespace

void AnimatorRequirements::RequireParameter(const std::string& component, const std::string& name,
                                            AnimatorControllerParameterType type) {
  // The same name asked for with two types is kept as two entries, so Check reports the one that
  // the controller's parameter does not match.
  auto& list = Table()[component].parameters;
  for (const auto& p : list)
    if (p.first == name && p.second == type) return;
  list.emplace_back(name, type);
}

void AnimatorRequirements::RequireState(const std::string& component, int layer, const std::string& fullPath) {
  auto& list = Table()[component].states;
  for (const auto& s : list)
    if (s.first == layer && s.second == fullPath) return;
  list.emplace_back(layer, fullPath);
}

std::vector<std::string> AnimatorRequirements::Check(const AnimatorController& controller, const GameObject& object) {
  std::vector<std::string> problems;
  // Entry points: every clip event needs a receiver on this object.
  std::set<std::string> reported;
  const auto& layers = controller.layers();
  for (std::size_t l = 0; l < layers.size(); ++l)
    for (const auto& s : layers[l].states)
      for (const auto& leaf : s.motion.leaves)
        for (const auto& e : leaf.clip->events()) {
          // Only unreceived functions are remembered, so each gives one problem, naming the first
          // event found that calls it.
          if (reported.count(e.function)) continue;
          bool received = false;
          for (const auto& c : object.components())
            if (c->alive() && c->type() && c->type()->messages.count(e.function)) received = true;
          if (received) continue;
          reported.insert(e.function);
          // The clip file holds the event: name it (a clip written in place has none).
          const std::string& file = leaf.clip->assetPath();
          problems.push_back("the event at " + FormatTime(e.time) + (file.empty() ? "" : " of clip \"" + file + "\"") +
                             " of state \"" + s.fullPath + "\" (layer " + std::to_string(l) + ") calls entry point \"" +
                             e.function + "\", which no component of object \"" + object.path() + "\" receives");
        }
  // What the object's components name.
  for (const auto& [component, needs] : Table()) {
    if (!Carries(object, component)) continue;
    for (const auto& [name, type] : needs.parameters) {
      int i = controller.FindParameter(name);
      std::string kind(ParameterTypeName(type));
      if (i < 0)
        problems.push_back("it has no parameter \"" + name + "\" (a " + kind + "), which " + component + " uses");
      else if (controller.parameters()[i].type != type)
        problems.push_back("parameter \"" + name + "\" is a " +
                           std::string(ParameterTypeName(controller.parameters()[i].type)) + ", but " + component +
                           " uses it as a " + kind);
    }
    for (const auto& [layer, path] : needs.states) {
      // The layer number is stored unchecked at registration, so its range is tested here before
      // it indexes the layers.
      if (layer < 0 || layer >= static_cast<int>(layers.size()))
        problems.push_back("it has no layer " + std::to_string(layer) + " for state \"" + path + "\", which " +
                           component + " uses");
      else if (layers[layer].FindState(path) < 0)
        problems.push_back("it has no state \"" + path + "\" on layer " + std::to_string(layer) + ", which " +
                           component + " uses");
    }
  }
  return problems;
}

}  // namespace engine
