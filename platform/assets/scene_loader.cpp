/*
 * Turns parsed JSON into game objects and components, for whole scene files, for template
 * instances made at run time and for a trial build that checks a template. The entry points share
 * one Builder, which walks the objects recursively and expands a template by merging the
 * instance's changes into the template's JSON before building it. Problems are collected in a
 * LoadContext, so one load can report many of them. Building comes first, then RunDeferred,
 * because deferred work needs the finished tree; errors are thrown or handed on after that.
 */
#include "platform/assets/scene_loader.h"

#include <optional>

#include "platform/assets/asset_database.h"
#include "platform/assets/reflect.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"

namespace engine {
namespace {

// Counts template expansions, not levels of children: depth grows in BuildInstance and is passed
// on unchanged through BuildChildren. Depths 0 to 15 expand and depth 16 is refused, which is what
// ends a template that contains itself.
constexpr int kMaxTemplateDepth = 16;

// Shared by plain objects and template instances. "set" is listed for instances; Build refuses it
// on a plain object.
const std::vector<std::string_view> kObjectKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "template", "set"};

bool IsObjectKey(const std::string& k) {
  for (auto o : kObjectKeys)
    if (o == k) return true;
  return false;
}

// obj[key] when it is a string, else "" (a broken entry is reported where it is built).
std::string StringAt(const Json& obj, const char* key) {
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Finds the component entry `desc` names ("Type" or "Child/Path:Type") inside
// a template's object JSON.
Json* FindComponentEntry(Json& object, const std::string& desc) {
  // For "Arm/Hand:Light" this walks from the root to child "Arm", then to "Hand", and looks for a
  // "Light" component there. A bare "Light" has no type part after the split, so the word moves
  // from path to type and the root itself is searched.
  std::string path, type;
  SplitComponentPath(desc, path, type);
  if (type.empty()) {
    type = path;
    path.clear();
  }
  Json* cur = &object;
  std::size_t start = 0;
  while (!path.empty() && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    Json* next = nullptr;
    // There is no break, so among children of the same name the last one is taken; the component
    // search below returns the first match instead. A child without a string name compares as "".
    if (cur->contains("children") && (*cur)["children"].is_array())
      for (auto& c : (*cur)["children"])
        if (c.is_object() && StringAt(c, "name") == seg) next = &c;
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // The search sees the JSON as written. A child that is itself a template instance is not
  // expanded yet, so components from its own template are not found here.
  if (!cur->contains("components") || !(*cur)["components"].is_array()) return nullptr;
  for (auto& c : (*cur)["components"])
    if (c.is_object() && StringAt(c, "type") == type) return &c;
  return nullptr;
}

class Builder {
 public:
  // `fromFile`: the objects are the scene file's own (not a run-time copy of a template).
  Builder(Scene& scene, AssetDatabase& assets, LoadContext& ctx, bool fromFile = false)
      : scene_(scene), assets_(assets), ctx_(ctx), fromFile_(fromFile) {}

  // Returns null when the description is no object or its template cannot be expanded. Other
  // problems are reported and the object is still built, so that its components and children get
  // checked in the same load.
  GameObject* Build(const Json& desc, GameObject* parent, int depth) {
    if (!desc.is_object()) {
      ctx_.Error("an object is a JSON object with a \"name\"");
      return nullptr;
    }
    // Has to come before the key check: an instance may carry "set", and BuildInstance does its
    // own checking of keys.
    if (desc.contains("template")) return BuildInstance(desc, parent, depth);
    for (auto it = desc.begin(); it != desc.end(); ++it)
      if (!IsObjectKey(it.key()) || it.key() == "set") {
        auto g = ctx_.Push(it.key());
        ctx_.Error("unknown key \"" + it.key() + "\" of an object");
      }
    std::string name = "GameObject";
    if (desc.contains("name")) {
      auto g = ctx_.Push("name");
      ReadValue(name, desc["name"], ctx_);
    }
    // The object exists under its parent before its components and children are read, since both
    // are attached to it.
    GameObject* obj = scene_.NewObject(name, parent);
    // Objects expanded from a template inside a scene file are marked too, because the same
    // Builder makes them. CheckTemplate and InstantiateTemplate leave the flag false.
    if (fromFile_) obj->markFromSceneFile();
    ApplyObjectKeys(*obj, desc);
    if (desc.contains("components")) {
      auto g = ctx_.Push("components");
      BuildComponents(*obj, desc["components"]);
    }
    if (desc.contains("children")) {
      auto g = ctx_.Push("children");
      BuildChildren(*obj, desc["children"], depth);
    }
    return obj;
  }

 private:
  void ApplyObjectKeys(GameObject& obj, const Json& desc) {
    if (desc.contains("tag")) {
      auto g = ctx_.Push("tag");
      std::string tag;
      ReadValue(tag, desc["tag"], ctx_);
      obj.setTag(tag);
    }
    if (desc.contains("layer")) {
      auto g = ctx_.Push("layer");
      std::string layer;
      ReadValue(layer, desc["layer"], ctx_);
      // Names resolve here because BuildScene defines the file's "layers" before it builds any
      // object. A negative number means the name is not defined.
      int l = Layers::NameToLayer(layer);
      if (l < 0)
        ctx_.Error("unknown layer \"" + layer + "\" (name it in the scene's \"layers\")");
      else
        obj.setLayer(l);
    }
    if (desc.contains("active")) {
      auto g = ctx_.Push("active");
      bool a = true;
      ReadValue(a, desc["active"], ctx_);
      obj.SetActive(a);
    }
    if (desc.contains("position")) {
      auto g = ctx_.Push("position");
      Vec3 p{0.0f};
      ReadValue(p, desc["position"], ctx_);
      obj.transform().setLocalPosition(p);
    }
    if (desc.contains("rotation")) {
      auto g = ctx_.Push("rotation");
      Quat q = math::kIdentity;
      ReadValue(q, desc["rotation"], ctx_);
      obj.transform().setLocalRotation(q);
    }
    if (desc.contains("scale")) {
      auto g = ctx_.Push("scale");
      Vec3 s{1.0f};
      ReadValue(s, desc["scale"], ctx_);
      obj.transform().setLocalScale(s);
    }
  }

  void BuildComponents(GameObject& obj, const Json& list) {
    if (!list.is_array()) {
      ctx_.Error("expected an array of components");
      return;
    }
    // A bad entry is reported and skipped, so the entries after it are still built.
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto g = ctx_.Push(i);
      const Json& c = list[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        ctx_.Error("a component is an object with a \"type\"");
        continue;
      }
      std::string typeName = c["type"].get<std::string>();
      const ComponentType* type = TypeRegistry::Get().FindComponent(typeName);
      if (!type) {
        auto gt = ctx_.Push("type");
        ctx_.Error("unknown component type \"" + typeName + "\"");
        continue;
      }
      // A type can be registered without a create function; it is known by name but cannot be made
      // from a file.
      if (!type->create) {
        auto gt = ctx_.Push("type");
        ctx_.Error("component type \"" + typeName + "\" cannot be placed in a scene");
        continue;
      }
      std::unique_ptr<Component> comp = type->create();
      // Ownership moves to the object in AddComponent, which leaves comp empty; raw is what the
      // steps below use to reach the component.
      Component* raw = comp.get();
      if (fromFile_) raw->markFromSceneFile();
      obj.AddComponent(std::move(comp));
      if (c.contains("enabled")) {
        auto ge = ctx_.Push("enabled");
        bool e = true;
        ReadValue(e, c["enabled"], ctx_);
        raw->setEnabled(e);
      }
      // "type" and "enabled" have been handled above and are named here because they are keys of
      // the entry, not reflected fields.
      type->ReadFields(raw, c, ctx_, {"type", "enabled"});
      // Validators wait for RunDeferred, when the other objects and components exist. The lambda
      // holds a plain pointer, so the component must stay alive until the deferred work has run.
      if (!type->validators.empty())
        ctx_.Defer([raw, type](LoadContext& cc) {
          for (const auto& v : type->validators) v(*raw, cc);
        });
    }
  }

  void BuildChildren(GameObject& obj, const Json& list, int depth) {
    if (!list.is_array()) {
      ctx_.Error("expected an array of objects");
      return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto g = ctx_.Push(i);
      Build(list[i], &obj, depth);
    }
  }

  // Reads the template's JSON, changes this local copy by the instance's keys, then builds the
  // result like an ordinary object. Overrides therefore pass through the same field reading and
  // error reports as values written in the template.
  GameObject* BuildInstance(const Json& desc, GameObject* parent, int depth) {
    std::string path;
    {
      auto g = ctx_.Push("template");
      ReadValue(path, desc["template"], ctx_);
      if (path.empty()) return nullptr;
      if (depth >= kMaxTemplateDepth) {
        ctx_.Error("templates nested too deep (does \"" + path + "\" contain itself?)");
        return nullptr;
      }
    }
    Json body;
    // A read failure becomes an error in the context instead of leaving the whole load, so the
    // objects after this one are still built and checked.
    try {
      body = assets_.ReadJson(path);
    } catch (const LoadError& e) {
      auto g = ctx_.Push("template");
      ctx_.ErrorFrom("cannot read template \"" + path + "\"", e);
      return nullptr;
    }
    if (!body.is_object()) {
      auto g = ctx_.Push("template");
      ctx_.Error("template \"" + path + "\" is not an object");
      return nullptr;
    }
    // The instance's own keys replace the template root's.
    for (auto it = desc.begin(); it != desc.end(); ++it) {
      const std::string& k = it.key();
      // "template" must not be copied: when the template's root is itself an instance,
      // body["template"] names the inner template and has to survive. "components" and "children"
      // are appended further down instead of replaced.
      if (k == "template" || k == "set" || k == "components" || k == "children") continue;
      if (!IsObjectKey(k)) {
        auto g = ctx_.Push(k);
        ctx_.Error("unknown key \"" + k + "\" of a template instance");
        continue;
      }
      body[k] = it.value();
    }
    if (desc.contains("set")) {
      auto g = ctx_.Push("set");
      const Json& set = desc["set"];
      if (!set.is_object()) {
        ctx_.Error("expected an object of component overrides");
      } else {
        for (auto it = set.begin(); it != set.end(); ++it) {
          auto gk = ctx_.Push(it.key());
          // Runs before the instance's extra components are appended, so "set" reaches what the
          // template wrote and not the additions.
          Json* entry = FindComponentEntry(body, it.key());
          if (!entry) {
            ctx_.Error("template \"" + path + "\" has no component \"" + it.key() + "\"");
            continue;
          }
          if (!it.value().is_object()) {
            ctx_.Error("expected an object of fields");
            continue;
          }
          // Merges field by field. An entry with range 5 and a color, given {"range": 9}, ends
          // with range 9 and its old color.
          for (auto f = it.value().begin(); f != it.value().end(); ++f) (*entry)[f.key()] = f.value();
        }
      }
    }
    for (const char* extra : {"components", "children"}) {
      if (!desc.contains(extra)) continue;
      if (!desc[extra].is_array()) {
        auto g = ctx_.Push(extra);
        ctx_.Error("expected an array");
        continue;
      }
      // A template without this list gets an empty one, so the additions have somewhere to go.
      // They land after the template's own entries.
      if (!body.contains(extra)) body[extra] = Json::array();
      for (const auto& e : desc[extra]) body[extra].push_back(e);
    }
    auto g = ctx_.Push("(template " + path + ")");
    // References inside the template start from the instance's root.
    ScopeSetter scope(ctx_, nullptr);
    // The one place where depth grows.
    return BuildWithScope(body, parent, depth + 1);
  }

  // Saves the scope root and puts it back on leaving BuildInstance, also by an exception. Without
  // that, objects built after the instance would resolve their references from inside it.
  struct ScopeSetter {
    ScopeSetter(LoadContext& c, GameObject* s) : c_(c), saved_(c.scopeRoot()) { c_.setScopeRoot(s); }
    ~ScopeSetter() { c_.setScopeRoot(saved_); }
    LoadContext& c_;
    GameObject* saved_;
  };

  // Changes the scope root without restoring it, and so relies on the ScopeSetter its caller
  // holds.
  GameObject* BuildWithScope(const Json& body, GameObject* parent, int depth) {
    // A template whose root is another instance goes round through BuildInstance again, which sets
    // up a scope of its own.
    if (body.contains("template")) return Build(body, parent, depth);
    // Make the root first so that deferred references see it as their scope.
    Json rootOnly = body;
    // Build would otherwise read components and children at once, while the scope root is still
    // null. They are built below, after setScopeRoot.
    rootOnly.erase("components");
    rootOnly.erase("children");
    GameObject* obj = Build(rootOnly, parent, depth);
    if (!obj) return nullptr;
    ctx_.setScopeRoot(obj);
    if (body.contains("components")) {
      auto g = ctx_.Push("components");
      BuildComponents(*obj, body["components"]);
    }
    if (body.contains("children")) {
      auto g = ctx_.Push("children");
      BuildChildren(*obj, body["children"], depth);
    }
    return obj;
  }

  Scene& scene_;
  AssetDatabase& assets_;
  LoadContext& ctx_;
  bool fromFile_;
};

}  // namespace

void BuildScene(Scene& scene, AssetDatabase& assets, const std::string& file) {
  BuildScene(scene, assets, assets.ReadJson(file), file);
}

// The order matters: layers before the objects that name them, objects before deferred work, and
// the systems' sections last, when the scene is filled. Nothing here wakes the objects.
void BuildScene(Scene& scene, AssetDatabase& assets, const Json& j, const std::string& file) {
  LoadContext ctx(file, &assets, &scene);
  if (!j.is_object()) {
    ctx.Error("a scene file is an object with \"objects\"");
    // Throws for certain, as an error was just added; the code below can rely on j being an
    // object.
    ctx.ThrowIfErrors();
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "name" || k == "objects" || k == "layers" || k == "description") continue;
    bool known = false;
    // A section is accepted when a system already in the scene claims its key, so systems must be
    // added before the load. A null ConfigKey means the system has no section.
    for (const auto& sys : scene.systems())
      if (sys->ConfigKey() && k == sys->ConfigKey()) known = true;
    if (!known) {
      auto g = ctx.Push(k);
      ctx.Error("unknown key \"" + k + "\" of a scene");
    }
  }
  if (j.contains("layers")) {
    auto g = ctx.Push("layers");
    std::vector<std::string> layers;
    ReadValue(layers, j["layers"], ctx);
    for (const auto& l : layers)
      if (Layers::Define(l) < 0) ctx.Error("too many layers (at most 32)");
  }
  if (!j.contains("objects") || !j["objects"].is_array()) {
    ctx.Error("a scene file needs an array \"objects\"");
    ctx.ThrowIfErrors();
  }
  {
    auto g = ctx.Push("objects");
    Builder b(scene, assets, ctx, true);
    const Json& objs = j["objects"];
    for (std::size_t i = 0; i < objs.size(); ++i) {
      auto gi = ctx.Push(i);
      b.Build(objs[i], nullptr, 0);
    }
  }
  ctx.RunDeferred();
  // Keeps the file's other keys as text on the scene, "layers" and "description" included.
  Json sections = Json::object();
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "objects" && it.key() != "name") sections[it.key()] = it.value();
  scene.setFileSections(sections.dump());
  for (const auto& sys : scene.systems()) {
    const char* key = sys->ConfigKey();
    if (key && j.contains(key)) {
      auto g = ctx.Push(key);
      sys->Configure(j[key], ctx);
    }
  }
  // Thrown at the end so that the report also covers validators and system sections.
  ctx.ThrowIfErrors();
}

void CheckTemplate(AssetDatabase& assets, const std::string& templatePath, LoadContext& ctx) {
  // A template that names itself (directly or through another) is reported by
  // the build's own depth limit; here only the check is kept from recursing.
  // A load runs on one thread from start to end: each thread has its own list.
  thread_local std::vector<std::string> checking;
  // If A has a field naming B and B has one naming A, the second check of A finds A in the list
  // and returns.
  for (const auto& p : checking)
    if (p == templatePath) return;
  checking.push_back(templatePath);
  // Removes the path on every way out, also by an exception, so the list holds just the checks
  // still running on this thread.
  struct Pop {
    ~Pop() { checking.pop_back(); }
  } pop;

  // Built into a scene of its own that never wakes; references outside the
  // template resolve in the scene being loaded, as they will at run time.
  Scene scratch(nullptr, "(check of " + templatePath + ")");
  LoadContext tctx(templatePath, &assets, ctx.scene());
  Scene::BuildGuard building(scratch);
  // A bare instance of the template, so the check takes the same path through BuildInstance as a
  // real use.
  Json desc = Json::object();
  desc["template"] = templatePath;
  Builder b(scratch, assets, tctx);
  b.Build(desc, nullptr, 0);
  tctx.RunDeferred();
  if (tctx.ok()) return;
  std::string all;
  // Joins the template's errors into one error of the outer context, a line for each.
  for (const auto& e : tctx.errors()) all += "\n  " + e;
  ctx.Error("the template \"" + templatePath + "\" is broken:" + all);
}

GameObject* InstantiateTemplate(Scene& scene, AssetDatabase& assets, const std::string& templatePath,
                                GameObject* parent, const Vec3* position, const Quat* rotation) {
  LoadContext ctx(templatePath, &assets, &scene);
  // Held in an optional so that it can be ended by hand before WakeTree, while an exception still
  // ends it.
  std::optional<Scene::BuildGuard> building(std::in_place, scene);
  Json desc = Json::object();
  desc["template"] = templatePath;
  Builder b(scene, assets, ctx);
  GameObject* obj = b.Build(desc, parent, 0);
  ctx.RunDeferred();
  if (!ctx.ok()) {
    // The half-built tree must go before the throw, or it would stay in the running scene. obj is
    // null when the template could not be expanded.
    if (obj) scene.DestroyImmediate(obj);
    ctx.ThrowIfErrors();
  }
  // Applied after the build, so a given place wins over the template's own, and before waking, so
  // that components wake at their final place. Null keeps what the template set.
  if (position) obj->transform().setPosition(*position);
  if (rotation) obj->transform().setRotation(*rotation);
  building.reset();
  scene.WakeTree(obj);
  return obj;
}

}  // namespace engine
